#include "pdf/objects/content/font_reader.h"

namespace {

constexpr size_t kSubsetTagLength = 6;

ErrCode ReadFontLevel(const CPdfObject& value, CPdfFontReader* font, std::string_view* subtype) {
  RETURN_IF_FAILED(Pdf_ResolveAs(value, &font->dictionary));
  *subtype = font->dictionary->Get("Subtype").AsName().value_or("");
  if (font->dictionary->Get("Type").AsName() != "Font" || subtype->empty()) return kErrPdfBadFont;
  if (CPdfIndirectObject* map = font->dictionary->Get("ToUnicode").GetReference())
    font->to_unicode = map;
  return kOk;
}

ErrCode ReadDescriptor(CPdfFontReader* font) {
  if (!font->dictionary->Has("FontDescriptor")) return kOk;
  RETURN_IF_FAILED(Pdf_ResolveAs(font->dictionary->Get("FontDescriptor"), &font->descriptor));
  const auto name = font->descriptor->Get("FontName").AsNameOrString();
  if (font->descriptor->Get("Type").AsName() != "FontDescriptor" || !name) return kErrPdfBadFont;

  font->base_name = CPdfString(std::string(*name)).GetText(std::nullopt);
  if (font->base_name.size() > kSubsetTagLength + 1 && font->base_name[kSubsetTagLength] == '+') {
    font->subset_tag = font->base_name.substr(0, kSubsetTagLength);
    font->base_name.erase(0, kSubsetTagLength + 1);
  }
  for (const std::string_view key : {"FontFile", "FontFile2", "FontFile3"}) {
    if (!font->font_file) font->font_file = font->descriptor->Get(key).GetReference();
  }
  return kOk;
}

}  // namespace

ErrCode CPdfFontReader::Read(const CPdfObject& font) {
  *this = {};
  std::string_view subtype;
  RETURN_IF_FAILED(ReadFontLevel(font, this, &subtype));
  if (subtype == "Type0") {
    const CPdfArray* descendants = dictionary->Get("DescendantFonts").AsArray();
    if (!descendants || descendants->size() != 1 ||
        Err_Failed(ReadFontLevel(descendants->front(), this, &subtype))) {
      return kErrPdfBadFont;
    }
    if (subtype == "CIDFontType0") kind = PdfFontKind::kCidType0;
    if (subtype == "CIDFontType2") kind = PdfFontKind::kCidType2;
  } else {
    if (subtype == "TrueType") kind = PdfFontKind::kTrueType;
    if (subtype == "Type1") kind = PdfFontKind::kType1;
    if (subtype == "Type3") kind = PdfFontKind::kType3;
  }
  return kind == PdfFontKind::kNone ? kErrPdfUnsupportedFont : ReadDescriptor(this);
}
