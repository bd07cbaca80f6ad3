// A picture that a format cannot hold is refused by its size and type alone.

#include "base/error_registry.h"
#include "imaging/codecs/tiff/tiff_constants.h"
#include "tests/imaging/codecs/page_test_util.h"

namespace {

using enum CodecImageType;
using Pixels = PagePixelType;

ErrCode CheckFits(uint32_t format, const PageOptions& options, int32_t width, int32_t height,
                  PagePixelType pixels) {
  ImagePagePtr page;
  EXPECT_OK(IQV_CreatePage(1, 1, Pixels::kRgb24, 0, &page));
  IQV_SetPageInt(page.get(), kPropFormat, static_cast<int32_t>(format));
  for (const auto& [key, value] : options) IQV_SetPageInt(page.get(), key, value);
  return IQV_CheckPageFits(page.get(), width, height, pixels);
}

TEST(PageFits, APictureBeyondWhatTheFormatHoldsIsRefusedBySizeAndType) {
  constexpr int32_t kRunLength = static_cast<int32_t>(CodecCompression::kRunLength);
  const auto type = [](CodecImageType value) { return static_cast<int32_t>(value); };
  const auto tiff = [](TiffCompression value) { return static_cast<int32_t>(value); };
  const struct {
    const char* name;
    uint32_t format;
    PageOptions options;
    int32_t width;
    int32_t height;
    PagePixelType pixels;
    std::string refusal;  // empty: it fits
  } cases[] = {
      {"BMP of 2^30 pixels with alpha",
       kFormatBmp,
       {},
       32768,
       32768,
       Pixels::kRgba32,
       "32768 x 32768 pixels of 32 bits make a file of 4294967418 bytes, more than the 4 GiB "
       "that a BMP file holds"},
      {"BMP of 2^30 colour pixels", kFormatBmp, {}, 32768, 32768, Pixels::kRgb24, ""},
      {"BMP of 2^30 pixels with alpha, asked for in colour",
       kFormatBmp,
       {{kPropImageType, type(kRgb8)}},
       32768,
       32768,
       Pixels::kRgba32,
       ""},
      {"coded BMP",
       kFormatBmp,
       {{kPropImageType, type(kIndexed8)}, {kPropCompression, kRunLength}},
       32768,
       32768,
       Pixels::kIndexed8,
       ""},
      {"plain TIFF of 2^30 pixels with alpha",
       kFormatTiff,
       {{kPropImageType, type(kRgba8)}, {kPropCompression, tiff(TiffCompression::kNone)}},
       32768,
       32768,
       Pixels::kRgba32,
       "32768 x 32768 pixels of 32 bits take 4294967296 bytes, more than the 4 GiB that a TIFF "
       "file holds"},
      {"coded TIFF, whose size shows only once it is written",
       kFormatTiff,
       {{kPropImageType, type(kRgba8)}, {kPropCompression, tiff(TiffCompression::kLzw)}},
       32768,
       32768,
       Pixels::kRgba32,
       ""},
      {"TIFF in JPEG",
       kFormatTiff,
       {{kPropImageType, type(kRgb8)}, {kPropCompression, tiff(TiffCompression::kJpeg)}},
       65501,
       16,
       Pixels::kRgb24,
       "65501 x 16 pixels, more than the 65500 x 65500 pixels that JPEG compression holds"},
      {"JPEG",
       kFormatJpeg,
       {},
       16,
       65501,
       Pixels::kGray8,
       "16 x 65501 pixels, more than the 65500 x 65500 pixels that JPEG compression holds"},
      {"JPEG at its limit", kFormatJpeg, {}, 65500, 16, Pixels::kRgb24, ""},
      {"JNG",
       kFormatJng,
       {},
       65501,
       16,
       Pixels::kRgb24,
       "65501 x 16 pixels, more than the 65500 x 65500 pixels that JPEG compression holds"},
      {"GIF",
       kFormatGif,
       {},
       65536,
       16,
       Pixels::kIndexed8,
       "65536 x 16 pixels, more than the 65535 x 65535 pixels that a GIF file holds"},
      {"GIF at its limit", kFormatGif, {}, 65535, 16, Pixels::kRgb24, ""},
      {"PCX in colour",
       kFormatPcx,
       {{kPropImageType, type(kRgb8)}},
       21846,
       16,
       Pixels::kRgb24,
       "21846 x 16 pixels, more than the 21845 x 65536 pixels that a PCX file of 24 bits holds"},
      {"PCX of a palette",
       kFormatPcx,
       {{kPropImageType, type(kIndexed8)}},
       21846,
       16,
       Pixels::kRgb24,
       ""},
      {"DCX",
       kFormatDcx,
       {{kPropImageType, type(kIndexed8)}},
       16,
       65537,
       Pixels::kIndexed8,
       "16 x 65537 pixels, more than the 65535 x 65536 pixels that a PCX file of 8 bits holds"},
      {"TGA",
       kFormatTga,
       {},
       16,
       65536,
       Pixels::kRgb24,
       "16 x 65536 pixels, more than the 65535 x 65535 pixels that a TGA file holds"},
      {"PNG of 2^30 pixels with alpha", kFormatPng, {}, 1 << 20, 1 << 10, Pixels::kRgba32, ""},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.name);
    const ErrCode code = CheckFits(test.format, test.options, test.width, test.height, test.pixels);
    if (test.refusal.empty()) {
      EXPECT_OK(code);
    } else {
      EXPECT_TRUE(Err_Failed(code) && Err_Is(code, ErrCommon::kTooLarge));
      EXPECT_EQ(Err_GetSubject(code), test.refusal);
    }
  }
}

TEST(PageFits, AFormatThatCannotBeWrittenIsNamed) {
  EXPECT_CODE(CheckFits(kFormatIco, {}, 16, 16, Pixels::kRgb24), kErrImgNotWritable);
  EXPECT_CODE(CheckFits(kFormatBmp, {}, 0, 16, Pixels::kRgb24), kErrImgArgument);
}

}  // namespace
