#include "pdf/edit/document/object_util.h"

#include "base/filters/filter.h"
#include "base/text/format.h"
#include "pdf/edit/content/page_content.h"
#include "pdf/objects/model/page.h"
#include "pdf/objects/streams/pdf_stream.h"

bool Pdf_IsDocumentStructure(CPdfIndirectObject* object) {
  const CPdfDictionary* dictionary = object->Dictionary();
  const auto type =
      dictionary && !object->Stream() ? dictionary->Get("Type").AsName() : std::nullopt;
  return type == "Page" || type == "Pages" || type == "Catalog";
}

bool Pdf_IsAnnotation(CPdfIndirectObject* object) {
  const CPdfDictionary* dictionary = object->Dictionary();
  return dictionary && !object->Stream() && dictionary->Get("Subtype").AsName() &&
         dictionary->Has("Rect");
}

bool Pdf_IsPagePart(CPdfIndirectObject* object) {
  const CPdfDictionary* dictionary = object->Dictionary();
  if (!dictionary || object->Stream()) return false;
  // A field above others has a name and no type of its own.
  const bool is_field =
      dictionary->Get("FT").AsName() ||
      (dictionary->Has("T") && (dictionary->Has("Kids") || dictionary->Has("Parent")));
  return is_field || Pdf_IsAnnotation(object);
}

CPdfIndirectObject* Pdf_DictGetReferenced(const CPdfDictionary& dictionary, std::string_view key) {
  const CPdfObject& value = dictionary.Get(key);
  return value.AsDictionary() ? value.AsObject() : nullptr;
}

ErrCode Pdf_NewStreamObject(CPdfDocument* document, CPdfDictionary dictionary, Bytes data,
                            CPdfIndirectObject** object) {
  constexpr size_t kLongestPlain = 10;
  const bool is_tiny = data.size() <= kLongestPlain;
  RETURN_IF_FAILED(document->NewStreamObject(std::move(dictionary), std::move(data), object));
  return is_tiny ? kOk : (*object)->Stream()->Recompress();
}

CPdfDictionary& Pdf_EnsurePageResources(CPdfDictionary& page, std::string_view category) {
  CPdfDictionary* resources = CPdfPage(page).GetResources();
  return (resources ? *resources : page.EnsureDictionary("Resources")).EnsureDictionary(category);
}

std::string Pdf_AddPageResource(CPdfDictionary& page, CPdfIndirectObject* resource,
                                std::string_view category, std::string_view prefix) {
  CPdfDictionary& entries = Pdf_EnsurePageResources(page, category);
  for (const auto& [name, value] : entries) {
    if (value.GetReference() == resource) return name;
  }
  for (size_t n = 0;; ++n) {
    const std::string name = Str_FormatA("%s%X", prefix, n);
    if (entries.Find(name)) continue;
    entries.SetReference(name, resource);
    return name;
  }
}

CPdfArray& Pdf_GetOwnArray(CPdfDictionary& dictionary, std::string_view key) {
  const CPdfObject& value = dictionary.Get(key);
  if (value.GetReference())
    dictionary.Set(key, value.AsArray() ? *value.AsArray() : CPdfArray{value});
  return dictionary.EnsureArray(key);
}

ErrCode Pdf_ReadPageContent(CPdfDictionary& page, Bytes* content) {
  std::vector<CPdfIndirectObject*> streams;
  RETURN_IF_FAILED(CPdfPage(page).GetContents(&streams));
  content->clear();
  bool cut = false;
  for (const CPdfIndirectObject* stream : streams) {
    Bytes part;
    const ErrCode code = stream->Stream()->ReadAll(&part);
    RETURN_IF_FAILED(code);
    cut |= code != kOk;
    if (part.empty()) continue;
    if (content->size() + part.size() > kFltMaxOutput) return kErrPdfOutOfMemory;
    AppendBytes(content, part);
    content->push_back('\n');
  }
  return cut ? Edt_ContentEndsEarly() : kOk;
}
