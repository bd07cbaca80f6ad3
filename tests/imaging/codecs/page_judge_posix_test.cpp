// Pixel operations, BMP and PNG against ImageMagick.

#include <functional>

#include "tests/imaging/codecs/magick.h"
#include "tests/imaging/codecs/page_test_util.h"

namespace {

using enum PagePixelType;

constexpr PagePixelType kAllTypes[] = {kIndexed1, kIndexed8, kGray8, kGrayAlpha16, kRgb24, kRgba32};

TEST(PageJudge, TurnsFlipsAndCropsAreExact) {
  const std::pair<const char*, std::function<ErrCode(CImagePage*)>> kCases[] = {
      {"-rotate 90", [](CImagePage* p) { return IQV_RotatePage90(p, ImgTurn::kClockwise); }},
      {"-rotate 180", [](CImagePage* p) { return IQV_RotatePage90(p, ImgTurn::kHalf); }},
      {"-rotate 270",
       [](CImagePage* p) { return IQV_RotatePage90(p, ImgTurn::kCounterClockwise); }},
      {"-flop", [](CImagePage* p) { return IQV_FlipPage(p, ImgFlip::kHorizontal); }},
      {"-crop 9x5+3+2",
       [](CImagePage* p) {
         return IQV_CropPage(p, {3, 2, 12, 7});
       }},
  };
  for (const PagePixelType type : kAllTypes) {
    for (const auto& [arguments, operation] : kCases) {
      const ImagePagePtr page = NoisePage(13, 70, type);
      const Bytes expected = MagickRgba(SavePage(page, kFormatPng), arguments);
      ASSERT_OK(operation(page.get()));
      EXPECT_EQ(LargestDifference(RgbaOf(page), expected), 0) << arguments << " " << int(type);
    }
  }
}

TEST(PageJudge, ResamplingAndGrayAgree) {
  const ImagePagePtr smooth =
      LoadPage(Magick(SavePage(NoisePage(60, 40, kRgb24), kFormatBmp), "-blur 0x1", "bmp3"));
  const Bytes file = SavePage(smooth, kFormatPng);
  const std::tuple<ImgResample, int, std::string> kCases[] = {
      {ImgResample::kLinear, 17, "-scale 17x17!"},
      {ImgResample::kLinear, 120, "-sample 120x120!"},
      {ImgResample::kBilinear, 17, "-filter Triangle -resize 17x17!"},
      {ImgResample::kBilinear, 97, "-filter Triangle -resize 97x97!"},
      {ImgResample::kBicubic, 17, "-filter Catrom -resize 17x17!"},
      {ImgResample::kBicubic, 97, "-filter Catrom -resize 97x97!"},
  };
  for (const auto& [method, size, arguments] : kCases) {
    const ImagePagePtr page = CopyOf(smooth);
    ASSERT_OK(IQV_ResizePage(page.get(), size, size, method));
    EXPECT_LE(LargestDifference(RgbaOf(page), MagickRgba(file, arguments)), 1) << arguments;
  }
  ASSERT_OK(IQV_ConvertPage(smooth.get(), kGray8));
  EXPECT_LE(LargestDifference(RgbaOf(smooth), MagickRgba(file, "-grayscale Rec601Luma")), 1);
}

TEST(PageJudge, EveryWrittenTypeReadsAlike) {
  const ImagePagePtr page = NoisePage(21, 11, kRgba32);
  IQV_BlitPage(page.get(), nullptr, NoisePage(9, 4, kIndexed1).get(), 0, 0, ImgBlit::kCopy);
  for (const int type : {1, 2, 3, 5, 9, 10, 12, 13, 15, 16, 18, 21, 23}) {
    for (const int flag : {0, 1}) {
      const Bytes png = SavePage(page, kFormatPng,
                                 {{kPropImageType, type},
                                  {kPropInterlaced, flag},
                                  {kPropGray, flag},
                                  {FourCC("FILT"), (type + flag) % 6}});
      EXPECT_EQ(LargestDifference(RgbaOf(LoadPage(png)), MagickRgba(png)), 0)
          << type << " " << flag;
    }
  }
  for (const int type : {1, 2, 5, 9, 10, 16, 19, 20, 21}) {
    const Bytes plain = SavePage(page, kFormatBmp, {{kPropImageType, type}});
    const Bytes packed =
        SavePage(page, kFormatBmp, {{kPropImageType, type}, {kPropCompression, 32773}});
    const Bytes pixels = RgbaOf(LoadPage(plain));
    EXPECT_EQ(RgbaOf(LoadPage(packed)), pixels) << type;
    EXPECT_LE(LargestDifference(pixels, MagickRgba(packed)), type == 19 || type == 20 ? 4 : 0)
        << type;
  }
  EXPECT_EQ(RgbaOf(LoadPage(SavePage(page, kFormatBmp))), RgbaOf(page));
  EXPECT_EQ(RgbaOf(LoadPage(SavePage(page, kFormatPng, {{kPropInterlaced, 1}}))), RgbaOf(page));
}

// A format's black and white type is chosen on its own only for black and white.
TEST(PageJudge, TwoColoursKeepTheirColoursInEveryFormatThatHoldsColours) {
  const ImagePagePtr page = NoisePage(16, 8, kIndexed1);
  const PaletteEntry colours[] = {PaletteEntry::Rgb(220, 20, 20), PaletteEntry::Rgb(20, 20, 220)};
  ASSERT_OK(IQV_SetPalette(page.get(), colours));
  const Bytes pixels = RgbaOf(page);
  for (const uint32_t format :
       {kFormatBmp, kFormatPng, kFormatTiff, kFormatGif, kFormatPcx, kFormatTga, kFormatPpm}) {
    const Bytes file = SavePage(page, format);
    EXPECT_EQ(LargestDifference(RgbaOf(LoadPage(file)), pixels), 0) << std::hex << format;
    // A TGA file has no signature that the judge knows it by.
    if (format == kFormatTga) continue;
    EXPECT_EQ(LargestDifference(MagickRgba(file), pixels), 0) << std::hex << format;
  }
}

TEST(PageJudge, ReadsPngWithPackedGraysAndTransparency) {
  const Bytes source = SavePage(NoisePage(19, 9, kRgb24), kFormatPng);
  for (const std::string arguments :
       {"-monochrome -define png:color-type=0 -define png:bit-depth=1", "-colorspace gray -depth 2",
        "-colorspace gray -depth 4", "-posterize 2 -transparent red",
        "-posterize 2 -transparent red -define png:color-type=2", "-monochrome -transparent white",
        "-depth 16 -blur 0x1 -define png:bit-depth=16"}) {
    for (const std::string interlace : {"", " -interlace PNG"}) {
      const Bytes png = Magick(source, arguments + interlace, "png");
      EXPECT_EQ(LargestDifference(RgbaOf(LoadPage(png)), MagickRgba(png)), 0)
          << arguments << interlace;
    }
  }
}

}  // namespace
