#include "pdf/writer/resources/image_x_object.h"

#include <algorithm>

#include "base/text/string_util.h"
#include "pdf/writer/output/numbers.h"
#include "pdf/writer/output/serializer.h"
#include "pdf/writer/resources/resource_set.h"

namespace {

constexpr PaletteEntry kBlack = PaletteEntry::Gray(0);
constexpr PaletteEntry kWhite = PaletteEntry::Gray(255);

int BitsPerComponent(PdfSampleLayout layout) {
  if (layout == PdfSampleLayout::kIndexed1) return 1;
  return layout == PdfSampleLayout::kIndexed4 ? 4 : 8;
}

Bytes LookupBytes(const std::vector<PaletteEntry>& palette, bool gray) {
  Bytes lookup;
  for (const PaletteEntry& entry : palette) {
    lookup.push_back(entry.red);
    if (!gray) lookup.insert(lookup.end(), {entry.green, entry.blue});
  }
  return lookup;
}

}  // namespace

CPdfWriterMatrix CPdfImageXObject::Upright() const {
  // The stored rows run down from the top of the unit square; each orientation says which side of
  // the picture the first row and the first column stand at.
  switch (content_.orientation) {
    case 2:
      return {.a = -1, .e = 1};
    case 3:
      return {.a = -1, .d = -1, .e = 1, .f = 1};
    case 4:
      return {.d = -1, .f = 1};
    case 5:
      return {.a = 0, .b = -1, .c = -1, .d = 0, .e = 1, .f = 1};
    case 6:
      return {.a = 0, .b = -1, .c = 1, .d = 0, .f = 1};
    case 7:
      return {.a = 0, .b = 1, .c = 1, .d = 0};
    case 8:
      return {.a = 0, .b = 1, .c = -1, .d = 0, .e = 1};
    default:
      return {};
  }
}

CPdfImageXObject::CPdfImageXObject(Content content, size_t index)
    : content_(std::move(content)), name_(Str_FormatA("I%d", index)) {}

bool CPdfImageXObject::IsBlackAndWhite() const {
  return content_.layout == PdfSampleLayout::kIndexed1 &&
         std::ranges::is_permutation(content_.palette, std::array{kBlack, kWhite});
}

uint32_t CPdfImageXObject::ProcSet() const {
  if (content_.layout == PdfSampleLayout::kBgr24 || content_.layout == PdfSampleLayout::kCmyk32)
    return kProcSetImageC;
  const bool gray = content_.palette.empty() || content_.stencil || IsBlackAndWhite();
  return gray ? kProcSetImageB : kProcSetImageI;
}

ErrCode CPdfImageXObject::Write(CPdfSerializer& serializer) {
  if (content_.globals) RETURN_IF_FAILED(serializer.WriteOnce(*content_.globals));
  if (content_.mask) RETURN_IF_FAILED(serializer.WriteOnce(*content_.mask));
  if (content_.soft_mask) RETURN_IF_FAILED(serializer.WriteOnce(*content_.soft_mask));
  int palette_number = 0;
  if (content_.layout == PdfSampleLayout::kIndexed8) {
    palette_number = serializer.NewObjectNumber();
    RETURN_IF_FAILED(WritePaletteStream(serializer, palette_number));
  }

  serializer.BeginObject(serializer.NumberOf(*this), PdfObjectKind::kStream);
  serializer.PrintLine("/Type /XObject\n/Subtype /Image\n/Width %d\n/Height %d", content_.width,
                       content_.height);
  serializer.PrintLine("/BitsPerComponent %d", BitsPerComponent(content_.layout));
  WriteColorSpace(serializer, palette_number);
  WriteMask(serializer);
  if (IsBlackAndWhite() && content_.palette[0] == kWhite) serializer.WriteLine("/Decode [1 0]");
  // JPEG data stores its inks inverted, as the files of its Adobe marker do and as the picture's
  // pixels were decoded from it.
  if (content_.layout == PdfSampleLayout::kCmyk32)
    serializer.WriteLine("/Decode [1 0 1 0 1 0 1 0]");
  serializer.WriteText(Flt_WriteFilterEntry(
      content_.filters, content_.globals ? serializer.NumberOf(*content_.globals) : 0));
  return serializer.EndStream(content_.encoded);
}

ErrCode CPdfImageXObject::WritePaletteStream(CPdfSerializer& serializer, int number) const {
  serializer.BeginObject(number, PdfObjectKind::kStream);
  return serializer.EndFlateStream(LookupBytes(content_.palette, false));
}

void CPdfImageXObject::WriteColorSpace(CPdfSerializer& serializer, int palette_number) const {
  if (content_.stencil) return serializer.WriteLine("/ImageMask true");
  if (content_.layout == PdfSampleLayout::kCmyk32)
    return serializer.WriteLine("/ColorSpace /DeviceCMYK");
  if (ProcSet() != kProcSetImageI) {
    return serializer.PrintLine("/ColorSpace /Device%s",
                                ProcSet() == kProcSetImageC ? "RGB" : "Gray");
  }
  const bool gray = palette_number == 0 && std::ranges::all_of(content_.palette, Wrt_IsGrayEntry);
  serializer.Printf("/ColorSpace [/Indexed /Device%s %d ", gray ? "Gray" : "RGB",
                    content_.palette.size() - 1);
  if (palette_number != 0) {
    serializer.Printf("%d 0 R", palette_number);
  } else if (serializer.IsEncrypted()) {
    serializer.WriteString(AsText(LookupBytes(content_.palette, gray)));
  } else {
    serializer.Printf("<%s>", Str_ToHex(LookupBytes(content_.palette, gray)));
  }
  serializer.WriteLine("]");
}

void CPdfImageXObject::WriteMask(CPdfSerializer& serializer) const {
  if (content_.soft_mask) {
    return serializer.PrintLine("/SMask %d 0 R", serializer.NumberOf(*content_.soft_mask));
  }
  if (content_.mask) {
    return serializer.PrintLine("/Mask %d 0 R", serializer.NumberOf(*content_.mask));
  }
  if (!content_.key) return;
  const uint32_t key = *content_.key;
  if (content_.layout != PdfSampleLayout::kBgr24) {
    return serializer.PrintLine("/Mask [%d %d]", key, key);
  }
  serializer.PrintLine("/Mask [%d %d %d %d %d %d]", Wrt_Red(key), Wrt_Red(key), Wrt_Green(key),
                       Wrt_Green(key), Wrt_Blue(key), Wrt_Blue(key));
}
