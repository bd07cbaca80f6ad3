#include "tools-app/tools/hyperlinks/link_placer.h"

#include "base/text/format.h"
#include "base/text/unicode.h"
#include "pdf/edit/pdfe_objects.h"

namespace {

// Null for a null value.
CPdfObject* Resolve(CPdfObject* value) {
  CPdfIndirectObject* object = nullptr;
  if (!value || Err_Failed(PDFE_ObjGetReference(value, &object))) return value;
  return Err_Succeeded(PDFE_ObjGetValue(object, &value)) ? value : nullptr;
}

CPdfObject* GetEntry(CPdfDictionary* dictionary, std::string_view key) {
  CPdfObject* value = nullptr;
  if (dictionary) PDFE_DictGet(dictionary, key, &value);
  return Resolve(value);
}

CPdfObject* GetElement(CPdfArray* array, uint32_t index) {
  CPdfObject* value = nullptr;
  PDFE_ArrayGetItem(array, index, &value);
  return Resolve(value);
}

CPdfArray* GetAnnotations(CPdfEditDocument* document, uint32_t page) {
  CPdfIndirectObject* object = nullptr;
  CPdfDictionary* dictionary = nullptr;
  CPdfArray* annotations = nullptr;
  if (Err_Succeeded(PDFE_GetPageObject(document, page, &object)))
    PDFE_ObjGetDictionary(object, &dictionary);
  PDFE_ObjGetArray(GetEntry(dictionary, "Annots"), &annotations);
  return annotations;
}

std::optional<TextBox> ReadLinkBox(const CPdfObject* annotation) {
  CPdfDictionary* dictionary = nullptr;
  std::string_view subtype;
  CPdfArray* rectangle = nullptr;
  PDFE_ObjGetDictionary(annotation, &dictionary);
  PDFE_ObjGetName(GetEntry(dictionary, "Subtype"), &subtype);
  if (subtype != "Link" || Err_Failed(PDFE_ObjGetArray(GetEntry(dictionary, "Rect"), &rectangle)))
    return std::nullopt;
  double n[4];
  for (uint32_t i = 0; i < std::size(n); ++i) {
    const CPdfObject* number = GetElement(rectangle, i);
    if (int64_t integer = 0; Err_Succeeded(PDFE_ObjGetInteger(number, &integer))) {
      n[i] = static_cast<double>(integer);
    } else if (Err_Failed(PDFE_ObjGetReal(number, &n[i]))) {
      return std::nullopt;
    }
  }
  return TextBox::Around({n[0], n[1]}).Union(TextBox::Around({n[2], n[3]}));
}

bool Covers(const TextBox& link, const TextBox& old) {
  const TextBox both = link.Union(old);
  return old.Width() + link.Width() - both.Width() > link.Width() / 10 &&
         old.Height() + link.Height() - both.Height() > link.Height() / 3;
}

uint32_t AnnotationFlags(const HyperlinkRule& rule) {
  constexpr uint32_t kHidden = 0x2;
  constexpr uint32_t kPrint = 0x4;
  constexpr uint32_t kNoView = 0x20;
  const bool printed = !(rule.flags & HyperlinkRule::kDontPrint);
  if (rule.flags & HyperlinkRule::kDontDisplay) return printed ? kPrint | kNoView : kHidden;
  return printed ? kPrint : 0;
}

}  // namespace

std::string Tool_EncodeUri(WStringView hyperlink) {
  std::string uri;
  for (const uint8_t byte : Str_ToUtf8(hyperlink)) {
    uri += byte < 0x80 ? std::string(1, static_cast<char>(byte)) : Str_FormatA("%%%02X", byte);
  }
  return uri;
}

CLinkPlacer::CLinkPlacer(CPdfEditDocument* document, uint32_t page)
    : document_(document), page_(page) {
  CPdfArray* annotations = GetAnnotations(document, page);
  uint32_t count = 0;
  if (annotations) PDFE_ArrayGetCount(annotations, &count);
  for (uint32_t i = 0; i < count; ++i) links_.push_back(ReadLinkBox(GetElement(annotations, i)));
}

ErrCode CLinkPlacer::Place(const TextBox& box, const HyperlinkRule& rule) {
  // Adding comes first: it gives the page an array of its own, which other pages cannot share.
  RETURN_IF_FAILED(PDFE_AddLink(document_, page_, {box.left, box.top, box.right, box.bottom},
                                Tool_EncodeUri(rule.hyperlink),
                                {.color = rule.color, .flags = AnnotationFlags(rule)}));
  for (size_t i = links_.size(); i-- > 0;) {
    if (!links_[i] || !Covers(box, *links_[i])) continue;
    RETURN_IF_FAILED(
        PDFE_ArrayRemoveItem(GetAnnotations(document_, page_), static_cast<uint32_t>(i)));
    links_.erase(links_.begin() + static_cast<ptrdiff_t>(i));
  }
  links_.push_back(box);
  return kOk;
}
