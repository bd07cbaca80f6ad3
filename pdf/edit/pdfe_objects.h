#pragma once

#include "pdf/edit/pdfe.h"

// The raw objects of a document. None of the getters follows references; what they hand out is
// valid until its container changes. A value of another kind is kErrEditWrongKind.

class CPdfArray;
class CPdfDictionary;
class CPdfIndirectObject;
class CPdfObject;

enum class EditObjectKind {
  kNone,
  kNull,
  kBoolean,
  kInteger,
  kReal,
  kName,
  kString,
  kArray,
  kDictionary,
  kReference
};

ErrCode PDFE_GetPageObject(CPdfEditDocument* document, uint32_t page, CPdfIndirectObject** object);
// Both load the object. The dictionary is null when the value is of another kind.
ErrCode PDFE_ObjGetDictionary(CPdfIndirectObject* object, CPdfDictionary** dictionary);
ErrCode PDFE_ObjGetValue(CPdfIndirectObject* object, CPdfObject** value);
// The object's number in its file; 0 for an object made in memory.
ErrCode PDFE_ObjGetNumber(const CPdfIndirectObject* object, uint32_t* number);

ErrCode PDFE_ObjGetKind(const CPdfObject* value, EditObjectKind* kind);
ErrCode PDFE_ObjGetInteger(const CPdfObject* value, int64_t* integer);
ErrCode PDFE_ObjGetReal(const CPdfObject* value, double* real);
ErrCode PDFE_ObjGetName(const CPdfObject* value, std::string_view* name);
ErrCode PDFE_ObjGetArray(const CPdfObject* value, CPdfArray** array);
ErrCode PDFE_ObjGetDictionary(const CPdfObject* value, CPdfDictionary** dictionary);
ErrCode PDFE_ObjGetReference(const CPdfObject* value, CPdfIndirectObject** target);

// Null for a missing key.
ErrCode PDFE_DictGet(CPdfDictionary* dictionary, std::string_view key, CPdfObject** value);
ErrCode PDFE_ArrayGetCount(const CPdfArray* array, uint32_t* count);
ErrCode PDFE_ArrayGetItem(CPdfArray* array, uint32_t index, CPdfObject** element);
ErrCode PDFE_ArrayRemoveItem(CPdfArray* array, uint32_t index);
