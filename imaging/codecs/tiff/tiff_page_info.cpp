#include "imaging/codecs/tiff/tiff_page_info.h"

#include "base/text/unicode.h"
#include "imaging/codecs/tiff/tiff_layout.h"

namespace {

constexpr size_t kMaxTextLength = 1 << 16;
constexpr uint32_t kPropPrivateBlockOffset = FourCC("LIG\1");
constexpr uint32_t kPropPrivateBlockSize = FourCC("LIG\2");

ErrCode ReadPalette(const CTiffDirectory& directory, CodecPageInfo* page) {
  if (page->pixel_type == PagePixelType::kIndexed1)
    page->SetTwoColors(kPaletteBlack, kPaletteWhite);
  if (page->pixel_type == PagePixelType::kIndexed1 || Img_BitsPerPixel(page->pixel_type) > 16) {
    return kOk;
  }
  page->colors_used = page->palette.size();
  for (uint32_t i = 0; i < page->colors_used; ++i) page->palette[i] = PaletteEntry::Gray(i);
  if (page->pixel_type != PagePixelType::kIndexed8) return kOk;

  const std::vector<uint32_t> map = directory.GetInts(TiffTag::kColorMap, 3 * page->palette.size());
  const size_t count = map.size() / 3;
  for (size_t i = 0; i < count; ++i) {
    page->palette[i] = PaletteEntry::Rgb(map[i] >> 8, map[count + i] >> 8, map[2 * count + i] >> 8);
  }
  return count == 0 ? kWarnTiffPalette : kOk;
}

void ReadResolution(const CTiffDirectory& directory, CPropSet* properties) {
  using enum TiffResolutionUnit;
  const auto unit = directory.GetInt<TiffResolutionUnit>(TiffTag::kResolutionUnit, kInch);
  if (unit == kNone) return;
  for (const auto& [tag, id] :
       {std::pair(TiffTag::kXResolution, kPropDpiX), std::pair(TiffTag::kYResolution, kPropDpiY)}) {
    for (const double value : directory.GetDoubles(tag, 1)) {
      const int32_t dpi = RoundCast<int32_t>(unit == kCentimetre ? value * 2.54 : value);
      if (dpi > 0) properties->SetInt(id, dpi);
    }
  }
}

void ReadTexts(const CTiffDirectory& directory, CPropSet* properties) {
  for (const TiffTextField& field : kTiffTextFields) {
    const TiffDirEntry* entry = directory.FindEntry(field.tag);
    if (!entry || entry->type != TiffType::kAscii) continue;
    const Bytes bytes = directory.GetBytes(field.tag, kMaxTextLength);
    const std::string_view text = AsText(bytes);
    properties->SetString(field.property, Str_AnsiToWide(text.substr(0, text.find('\0'))));
  }
}

}  // namespace

ErrCode Tiff_GetPageInfo(const CTiffDirectory& directory, CodecPageInfo* page) {
  using enum CodecImageType;
  constexpr CodecImageType kImageTypes[] = {kAutomatic,  kBlackWhite, kIndexed8, kGray8,
                                            kGrayAlpha8, kRgb8,       kRgba8};
  const TiffLayout stored = TiffLayout::Parse(directory);
  const TiffLayout decoded = stored.Decoded();
  RETURN_IF_FAILED(decoded.Check(directory.Stream().GetSize()));
  page->width = stored.width;
  page->height = stored.height;
  page->pixel_type = decoded.PixelType();

  CPropSet& properties = page->properties;
  properties.SetInt(kPropImageType, kImageTypes[static_cast<size_t>(page->pixel_type)]);
  properties.SetInt(kPropCompression, stored.compression);
  properties.SetInt(kPropPhotometric, stored.photometric);
  properties.SetInt(kPropBitsPerPixel, stored.bits * stored.samples);
  properties.SetInt(kPropBitsPerSample, stored.bits);
  properties.SetInt(kPropThumbnail, directory.GetInt(TiffTag::kNewSubfileType, 0) == 1 ||
                                        directory.GetInt(TiffTag::kSubfileType, 0) == 2);
  if (const TiffDirEntry* block = directory.FindEntry(TiffTag::kPrivateBlock)) {
    properties.SetInt(kPropPrivateBlockOffset, CByteReader(block->field, stored.order).U32());
    properties.SetInt(kPropPrivateBlockSize, block->count);
  }
  if (const uint32_t orientation = directory.GetInt(TiffTag::kOrientation, 1); orientation != 1)
    properties.SetInt(kPropOrientation, orientation);
  ReadResolution(directory, &properties);
  ReadTexts(directory, &properties);
  return ReadPalette(directory, page);
}

void Tiff_AddFixUps(const CTiffDirectory& directory, ConvertRequests* fix_ups) {
  using enum SaveConvertRequest::Kind;
  if (TiffLayout::Parse(directory).photometric == TiffPhotometric::kWhiteIsZero) {
    fix_ups->push_back({kInvert});
  }
  Codec_AddOrientationFixUps(directory.GetInt(TiffTag::kOrientation, 1), fix_ups);
}
