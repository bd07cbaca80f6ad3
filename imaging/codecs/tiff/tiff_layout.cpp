#include "imaging/codecs/tiff/tiff_layout.h"

#include <algorithm>
#include <string>

#include "base/error_registry.h"
#include "base/text/format.h"
#include "imaging/codecs/support/page_checks.h"

namespace {

using enum TiffPhotometric;

constexpr uint32_t kMaxSamples = 32;
constexpr uint32_t kMaxBits = 32;

std::string PhotometricName(TiffPhotometric photometric) {
  switch (photometric) {
    case kWhiteIsZero:
    case kBlackIsZero:
      return "grey";
    case kRgb:
      return "RGB";
    case kPalette:
      return "palette";
    case kMask:
      return "transparency mask";
    case kSeparated:
      return "separated inks";
    case kYCbCr:
      return "YCbCr";
    case kCieLab:
    case kIccLab:
    case kItuLab:
      return "L*a*b*";
    case kCfa:
      return "colour filter array";
    case kLogL:
      return "LogL";
    case kLogLuv:
      return "LogLuv";
    case kLinearRaw:
      return "linear raw";
  }
  return Str_FormatA("photometric %u", photometric);
}
constexpr uint32_t kSeparatePlanes = 2;

void ParseSamples(const CTiffDirectory& directory, TiffLayout* layout) {
  std::vector<uint32_t> bits = directory.GetInts(TiffTag::kBitsPerSample, kMaxSamples);
  layout->samples = directory.GetInt(TiffTag::kSamplesPerPixel, 1);
  if (layout->samples == 0) layout->samples = bits.size();
  bits.resize(std::min<size_t>(bits.size(), layout->samples));
  if (!bits.empty())
    layout->bits = std::ranges::count(bits, bits[0]) == std::ssize(bits) ? bits[0] : 0;
  layout->planar =
      layout->samples > 1 && directory.GetInt(TiffTag::kPlanarConfiguration, 1) == kSeparatePlanes;
  layout->sample_format =
      directory.GetInt<TiffSampleFormat>(TiffTag::kSampleFormat, TiffSampleFormat::kUnsigned);

  const std::vector<uint32_t> extras = directory.GetInts(TiffTag::kExtraSamples, kMaxSamples);
  for (size_t i = 0; i < extras.size() && extras.size() < layout->samples; ++i) {
    const auto kind = static_cast<TiffExtraSample>(extras[i]);
    const bool associated = kind == TiffExtraSample::kAssociatedAlpha &&
                            (layout->photometric == kRgb || layout->photometric == kBlackIsZero);
    if (!associated && kind != TiffExtraSample::kUnassociatedAlpha) continue;
    layout->alpha_index = layout->samples - extras.size() + i;
    layout->premultiplied = associated;
  }
}

void ParseSubsampling(const CTiffDirectory& directory, TiffLayout* layout) {
  const std::vector<uint32_t> factors = directory.GetInts(TiffTag::kYCbCrSubsampling, 2);
  const bool valid = factors.size() == 2 && std::ranges::all_of(factors, [](uint32_t factor) {
                       return factor == 1 || factor == 2 || factor == 4;
                     });
  layout->subsampling_x = valid ? factors[0] : 2;
  layout->subsampling_y = valid ? factors[1] : 2;
}

}  // namespace

TiffLayout TiffLayout::Parse(const CTiffDirectory& directory) {
  TiffLayout layout;
  layout.order = directory.Order();
  layout.width = directory.GetInt(TiffTag::kImageWidth, 0);
  layout.height = directory.GetInt(TiffTag::kImageLength, 0);
  layout.compression =
      directory.GetInt<TiffCompression>(TiffTag::kCompression, TiffCompression::kNone);
  layout.photometric = directory.GetInt<TiffPhotometric>(TiffTag::kPhotometric, kWhiteIsZero);
  layout.tile_width = directory.GetInt(TiffTag::kTileWidth, 0);
  layout.tile_height = directory.GetInt(
      TiffTag::kTileLength, std::min(directory.GetInt(TiffTag::kRowsPerStrip, 0), layout.height));
  if (layout.tile_width == 0) layout.tile_width = layout.width;
  if (layout.tile_height == 0) layout.tile_height = layout.height;
  ParseSamples(directory, &layout);
  if (layout.photometric == kYCbCr && layout.samples > 1) ParseSubsampling(directory, &layout);
  return layout;
}

TiffLayout TiffLayout::Decoded() const {
  TiffLayout decoded = *this;
  if (IsJpeg()) {
    decoded.bits = 8;
    if (samples == 1 && (photometric == kRgb || photometric == kYCbCr)) {
      decoded.photometric = kBlackIsZero;
    }
    if (photometric == kYCbCr && SamplesInTile() == 3) {
      decoded.photometric = kRgb;
      decoded.subsampling_x = decoded.subsampling_y = 1;
    }
  } else if (compression == TiffCompression::kSgiLog || compression == TiffCompression::kSgiLog24) {
    // One code for each pixel.
    decoded.bits = photometric == kLogL ? 16 : compression == TiffCompression::kSgiLog ? 32 : 24;
    decoded.samples = 1;
    decoded.alpha_index = 0;
    decoded.planar = false;
    decoded.sample_format = TiffSampleFormat::kUnsigned;
    decoded.order = ByteOrder::kBig;
  }
  return decoded;
}

ErrCode TiffLayout::Check(uint64_t file_size) const {
  // What LZW, the best of the byte-oriented schemes, reaches on a blank page.
  constexpr uint64_t kBestRatio = 4096;
  if (samples == 0 || samples > kMaxSamples || bits == 0 || bits > kMaxBits)
    return Err_FailWith(kErrTiffColorSpace, Describe());
  const uint64_t ratio = compression == TiffCompression::kNone ? 1 : kBestRatio;
  const uint64_t pixels_in_data =
      IsFax() ? kImgMaxPixels : file_size * ratio * 8 / (bits * samples);
  // A directory without the size of its page leaves its rows without an end, or without a length.
  if (width == 0 || height == 0) {
    return Err_FailWith(Tiff_Error(Err_Number(kErrFormatCorrupted)),
                        width == 0 ? "its directory gives the page no width (ImageWidth)"
                                   : "its directory gives the page no height (ImageLength)");
  }
  const ErrCode size = Codec_CheckPageSize(width, height, pixels_in_data);
  if (size == kErrFormatTooLarge) return Err_FailWith(kErrTiffTooLarge, Err_GetSubject(size));
  if (Err_Failed(size)) return Tiff_Error(Err_Number(size));
  if (Img_IsSizeAllowed(RoundUpTo<uint64_t>(width, tile_width), height)) return kOk;
  return Err_FailWith(kErrTiffTooLarge,
                      Str_FormatA("its tiles of %u pixels make rows of %u pixels, more than the "
                                  "program handles",
                                  tile_width, RoundUpTo<uint64_t>(width, tile_width)));
}

std::string TiffLayout::Describe() const {
  std::string text = PhotometricName(photometric);
  if (alpha_index != 0) text += " with alpha";
  text += Str_FormatA(samples == 1 ? ", %u sample of " : ", %u samples of ", samples);
  text += bits == 0   ? std::string("different sizes")
          : bits == 1 ? std::string("1 bit")
                      : Str_FormatA("%u bits", bits);
  if (sample_format == TiffSampleFormat::kFloatingPoint) text += " in floating point";
  if (photometric == kYCbCr && (subsampling_x != 1 || subsampling_y != 1)) {
    text += Str_FormatA(", subsampled %u by %u", subsampling_x, subsampling_y);
  }
  return text;
}

PagePixelType TiffLayout::PixelType() const {
  if (photometric == kPalette) return PagePixelType::kIndexed8;
  if (photometric == kLogL || (photometric == kRgb && samples == 1)) return PagePixelType::kGray8;
  if (photometric == kWhiteIsZero || photometric == kBlackIsZero || photometric == kMask) {
    if (bits == 1) return PagePixelType::kIndexed1;
    return alpha_index != 0 ? PagePixelType::kGrayAlpha16 : PagePixelType::kGray8;
  }
  return alpha_index != 0 ? PagePixelType::kRgba32 : PagePixelType::kRgb24;
}

bool TiffLayout::IsFax() const {
  using enum TiffCompression;
  return compression == kCcittRle || compression == kGroup3 || compression == kGroup4 ||
         compression == kCcittRleWord;
}

bool TiffLayout::IsJpeg() const {
  return compression == TiffCompression::kJpeg || compression == TiffCompression::kOldJpeg;
}

size_t TiffLayout::RowBytes() const {
  // Subsampled luma values come in units, each followed by its two chroma values.
  if (subsampling_x > 1)
    return size_t{DivideRoundingUp(tile_width, subsampling_x)} * (subsampling_x + 2);
  return (size_t{tile_width} * SamplesInTile() * bits + 7) / 8;
}
