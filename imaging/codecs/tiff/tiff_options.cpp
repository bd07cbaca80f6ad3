#include "imaging/codecs/tiff/tiff_options.h"

#include "imaging/codecs/tiff/tiff_page_info.h"
#include "imaging/codecs/tiff/tiff_page_writer.h"
#include "imaging/coders/jpeg/jpeg_types.h"

namespace {

using Option = CodecOptionDesc;
using Values = std::vector<CodecOptionValue>;
using Type = CodecImageType;
using enum TiffCompression;
using enum TiffPhotometric;

Option Compression(Values values) {
  return Option::Choice(kPropCompression, W("Compression"), std::move(values));
}

Option Photometric(Values values) {
  return Option::Choice(kPropPhotometric, W("Photometric Interpretation"), std::move(values));
}

Option Thumbnail() { return Option::NoYes(kPropThumbnail, W("Thumbnail")); }

Option CompressionFor(Type type) {
  const Option predictor = Option::NoYes(kPropPredictor, W("Use Predictor"));
  CodecOptionList lzw_options;
  CodecOptionList zip_options = {Option::Range(kPropZipLevel, W("Compression Level"), 1, 10)
                                     .WithDefault(kTiffDefaultZipLevel)};
  if (type >= Type::kIndexed8) {
    lzw_options.push_back(Option(predictor).WithDefault(true));
    zip_options.push_back(Option(predictor).WithDefault(false));
  }
  const bool is_fax = type == Type::kBlackWhite;
  Values values = {{kNone, W("No Compression")}};
  if (is_fax) {
    values.push_back({kCcittRle, W("CCITT modified Huffman RLE")});
    values.push_back({kGroup3,
                      W("CCITT Group 3 fax"),
                      {Option::NoYes(kPropFax2D, W("2D Encoding")).WithDefault(true),
                       Option::NoYes(kPropFaxAlignEol, W("Byte Align EOL")).WithDefault(false)}});
    values.push_back({kGroup4, W("CCITT Group 4 fax")});
  }
  values.push_back({kLzw, W("LZW (Lempel-Ziv & Welch)"), lzw_options});
  if (is_fax) values.push_back({kCcittRleWord, W("CCITT RLE with word alignment")});
  if (type == Type::kGray8 || type == Type::kRgb8) {
    values.push_back({kJpeg,
                      W("JPEG DCT"),
                      {Option::Range(kPropJpegQuality, W("JPEG Quality"), 1, 100)
                           .WithDefault(kJpegDefaultQuality)}});
  }
  values.push_back({kPackBits, W("Macintosh PackBits RLE")});
  values.push_back({kDeflate, W("Deflate compression"), zip_options});
  return Compression(std::move(values)).WithDefault(is_fax ? kGroup4 : kLzw);
}

CodecOptionList SubOptionsFor(Type type) {
  const Option dither = Option::NoYes(kPropDither, W("Dither")).WithDefault(true);
  switch (type) {
    case Type::kBlackWhite:
      return {Option::Choice(kPropPhotometric, W("Photometric"),
                             {{kWhiteIsZero, W("Min value is White")},
                              {kBlackIsZero, W("Min value is Black")}})
                  .WithDefault(kWhiteIsZero),
              dither, CompressionFor(type)};
    case Type::kIndexed4:
      return {CompressionFor(type), dither,
              Option::NoYes(kPropGray, W("Grayscale Palette")).WithDefault(true)};
    case Type::kIndexed8:
      return {CompressionFor(type), dither};
    default:
      return {CompressionFor(type)};
  }
}

Values ImageTypes() {
  return {{Type::kBlackWhite, W("1 (Black & White)")},
          {Type::kIndexed4, W("4 (Indexed)")},
          {Type::kIndexed8, W("8 (Indexed)")},
          {Type::kGray8, W("8 (GrayScale)")},
          {Type::kGrayAlpha8, W("16 (Gray with Alpha)")},
          {Type::kRgb8, W("24 (True-Color)")},
          {Type::kRgba8, W("32 (True-Color with Alpha)")}};
}

CodecOptionList WithTexts(CodecOptionList list) {
  for (const TiffTextField& field : kTiffTextFields)
    list.push_back(Option::Text(field.property, field.label));
  return list;
}

CodecOptionList PageProperties(Values types, Values compressions, Values photometrics,
                               Values pixel_bits, Values sample_bits) {
  return WithTexts({
      Thumbnail(),
      Option::Choice(kPropImageType, W("Image Type"), std::move(types)),
      Compression(std::move(compressions)),
      Photometric(std::move(photometrics)),
      Option::Integer(kPropDpiX, W("Horizontal DPI")),
      Option::Integer(kPropDpiY, W("Vertical DPI")),
      Option::Integer(kPropBitsPerPixel, W("Bits Per Pixel"), std::move(pixel_bits)),
      Option::Integer(kPropBitsPerSample, W("Bits Per Sample"), std::move(sample_bits)),
  });
}

}  // namespace

CodecOptionList Codec_TiffSaveOptions() {
  Values types = ImageTypes();
  for (CodecOptionValue& type : types)
    type.sub_options = SubOptionsFor(static_cast<Type>(type.value));
  return WithTexts({
      Option::Choice(kPropImageType, W("Image type"), std::move(types)).WithDefault(Type::kRgb8),
      Option::Range(kPropDpiX, W("X-DPI"), 50, 9600).WithDefault(96),
      Option::Range(kPropDpiY, W("Y-DPI"), 50, 9600).WithDefault(96),
      Thumbnail().WithDefault(false),
  });
}

CodecOptionList Codec_TiffPageProperties() {
  return PageProperties(ImageTypes(),
                        {{kNone, W("No Compression")},
                         {kCcittRle, W("CCITT modified Huffman RLE")},
                         {kGroup3, W("CCITT Group 3 fax")},
                         {kGroup4, W("CCITT Group 4 fax")},
                         {kLzw, W("Lempel-Ziv  & Welch")},
                         {kOldJpeg, W("JPEG (Old style 6.0 spec.)")},
                         {kJpeg, W("JPEG DCT")},
                         {kCcittRleWord, W("CCITT RLE with word alignment")},
                         {kPackBits, W("Macintosh PackBits RLE")},
                         {kThunderScan, W("ThunderScan RLE")},
                         {kDeflate, W("Deflate compression, 6.0 spec.")},
                         {kOldDeflate, W("Deflate compression")},
                         {kSgiLog, W("SGI Log Luminance RLE")},
                         {kSgiLog24, W("SGI Log 24-bit packed")}},
                        {{kWhiteIsZero, W("Min value is white")},
                         {kBlackIsZero, W("Min value is black")},
                         {kRgb, W("RGB color model")},
                         {kPalette, W("color map indexed")},
                         {kMask, W("holdout mask")},
                         {kSeparated, W("color separations usually CMYK")},
                         {kYCbCr, W("YCbCr CCIR 601")},
                         {kCieLab, W("1976 CIE L*a*b*")},
                         {kIccLab, W("ICC L*a*b* [Adobe TIFF Technote 4]")},
                         {kItuLab, W("ITU L*a*b*")},
                         {kLogL, W("CIE Log2(L)")},
                         {kLogLuv, W("CIE Log2(L) (u',v')")}},
                        {1, 4, 8, 16, 24, 32, 48, 64}, {1, 4, 8, 16, 32});
}

CodecOptionList Codec_DngPageProperties() {
  CodecOptionList list = PageProperties({{Type::kGray8, W("8 (GrayScale)")},
                                         {Type::kGray16, W("16 (GrayScale)")},
                                         {Type::kRgb8, W("24 (True-Color)")},
                                         {Type::kRgb16, W("48 (True-Color)")}},
                                        {{kNone, W("No Compression")}, {kJpeg, W("JPEG DCT")}},
                                        {{kWhiteIsZero, W("Min value is white")},
                                         {kBlackIsZero, W("Min value is black")},
                                         {kRgb, W("RGB color model")},
                                         {kCfa, W("CIE Log2(L)")},
                                         {kLinearRaw, W("CIE Log2(L) (u',v')")}},
                                        {8, 16, 24, 32, 48, 96}, {8, 16, 32});
  std::erase_if(list, [](const Option& option) { return option.id == kPropHostComputer; });
  list.insert(list.end(), {Option::Text(FourCC("DVer"), W("DNG Version")),
                           Option::Text(FourCC("DCam"), W("Camera Model")),
                           Option::Text(FourCC("SVum"), W("Camera Serial Number")),
                           Option::Text(FourCC("Lens"), W("Camera Lens Info"))});
  return list;
}
