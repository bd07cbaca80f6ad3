#include "pdf/edit/document/edit_document.h"
#include "pdf/edit/pdfe_objects.h"

namespace {

template <typename Result, typename Get>
ErrCode GetTyped(const CPdfObject* value, PdfObjectKind kind, Result* result, Get get) {
  if (!value || !result) return kErrEditInvalidArgument;
  if (value->Kind() != kind) return kErrEditWrongKind;
  *result = get();
  return kOk;
}

}  // namespace

ErrCode PDFE_GetPageObject(CPdfEditDocument* document, uint32_t page, CPdfIndirectObject** object) {
  if (!object) return kErrEditInvalidArgument;
  const ErrCode code =
      Edt_WithOpenDocument(document, [&] { return document->GetPage(page, object); });
  return code == kErrEditWrongPage ? kErrEditBadIndex : code;
}

ErrCode PDFE_ObjGetDictionary(CPdfIndirectObject* object, CPdfDictionary** dictionary) {
  if (!object || !dictionary) return kErrEditInvalidArgument;
  *dictionary = object->Dictionary();
  return object->Load();
}

ErrCode PDFE_ObjGetValue(CPdfIndirectObject* object, CPdfObject** value) {
  if (!object || !value) return kErrEditInvalidArgument;
  *value = &object->Value();
  return object->Load();
}

ErrCode PDFE_ObjGetNumber(const CPdfIndirectObject* object, uint32_t* number) {
  if (!object || !number) return kErrEditInvalidArgument;
  *number = object->Location().number;
  return kOk;
}

ErrCode PDFE_ObjGetKind(const CPdfObject* value, EditObjectKind* kind) {
  if (!value || !kind) return kErrEditInvalidArgument;
  *kind = static_cast<EditObjectKind>(value->Kind());
  return kOk;
}

ErrCode PDFE_ObjGetInteger(const CPdfObject* value, int64_t* integer) {
  return GetTyped(value, PdfObjectKind::kInteger, integer, [&] { return *value->AsInteger(); });
}

ErrCode PDFE_ObjGetReal(const CPdfObject* value, double* real) {
  return GetTyped(value, PdfObjectKind::kReal, real, [&] { return *value->AsNumber(); });
}

ErrCode PDFE_ObjGetName(const CPdfObject* value, std::string_view* name) {
  return GetTyped(value, PdfObjectKind::kName, name, [&] { return *value->AsName(); });
}

ErrCode PDFE_ObjGetArray(const CPdfObject* value, CPdfArray** array) {
  return GetTyped(value, PdfObjectKind::kArray, array, [&] { return value->AsArray(); });
}

ErrCode PDFE_ObjGetDictionary(const CPdfObject* value, CPdfDictionary** dictionary) {
  return GetTyped(value, PdfObjectKind::kDictionary, dictionary,
                  [&] { return value->AsDictionary(); });
}

ErrCode PDFE_ObjGetReference(const CPdfObject* value, CPdfIndirectObject** target) {
  return GetTyped(value, PdfObjectKind::kReference, target, [&] { return value->GetReference(); });
}

ErrCode PDFE_DictGet(CPdfDictionary* dictionary, std::string_view key, CPdfObject** value) {
  if (!dictionary || key.empty() || !value) return kErrEditInvalidArgument;
  *value = dictionary->Find(key);
  return kOk;
}

ErrCode PDFE_ArrayGetCount(const CPdfArray* array, uint32_t* count) {
  if (!array || !count) return kErrEditInvalidArgument;
  *count = static_cast<uint32_t>(array->size());
  return kOk;
}

ErrCode PDFE_ArrayGetItem(CPdfArray* array, uint32_t index, CPdfObject** element) {
  if (!array || !element) return kErrEditInvalidArgument;
  if (index >= array->size()) return kErrEditBadIndex;
  *element = &(*array)[index];
  return kOk;
}

ErrCode PDFE_ArrayRemoveItem(CPdfArray* array, uint32_t index) {
  if (!array) return kErrEditInvalidArgument;
  if (index >= array->size()) return kErrEditBadIndex;
  array->erase(array->begin() + index);
  return kOk;
}
