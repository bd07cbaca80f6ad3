// TIFF, JPEG and JPEG 2000 files against libtiff and ImageMagick.

#include "imaging/codecs/tiff/tiff_constants.h"
#include "tests/imaging/codecs/page_test_util.h"

namespace {

using enum CodecImageType;
using enum TiffCompression;

// ImageMagick rounds 16-bit samples where we keep the high byte.
constexpr int kRounding = 1;

class TiffJudge : public testing::Test {
 protected:
  void Run(const std::string& command) {
    std::string printed;
    EXPECT_EQ(folder_.Run(command, &printed), 0) << command;
    EXPECT_EQ(printed, "") << command;
  }

  int DifferenceFromMagick(const std::string& name) {
    Run("convert " + name + " -auto-orient -depth 8 rgba:expected");
    const ImagePagePtr page = LoadPage(folder_.Read(name));
    return page ? LargestDifference(RgbaOf(page), folder_.Read("expected")) : 256;
  }

  CTempFolder folder_;
};

TEST_F(TiffJudge, ReadsWhatTiffcpWrites) {
  const std::vector<std::string> any = {"-c none -B -r 5", "-c lzw -f lsb2msb", "-c packbits",
                                        "-c zip -t -w 32 -l 16"};
  const std::vector<std::string> fax = {"-c g3", "-c g3:2d -r 7", "-c g3:2d:fill -f lsb2msb",
                                        "-c g4 -t -w 32 -l 16"};
  const std::vector<std::string> deep = {"-c lzw:2 -B", "-c zip:2 -L -t -w 16 -l 16"};
  const std::vector<std::string> color = {"-c lzw:2 -p separate -f lsb2msb -r 9",
                                          "-p separate -t -w 32 -l 32", "-c jpeg -r 16",
                                          "-c jpeg:r -r 16", "-c jpeg -t -w 32 -l 32"};
  const std::pair<std::string, std::vector<std::string>> cases[] = {
      {"-monochrome -depth 1 -define quantum:polarity=min-is-white", fax},
      {"-monochrome -depth 1 -define quantum:polarity=min-is-black", fax},
      {"-colorspace Gray -depth 4", {}},
      {"-colorspace Gray -depth 8", {"-c jpeg -r 16"}},
      {"-colorspace Gray -depth 16", deep},
      {"-colors 13 -type Palette", {}},
      {"-colors 200 -type Palette", deep},
      {"-depth 8", color},
      {"-depth 16", deep},
      {"-alpha set -channel A -fx i/w", deep},
  };
  for (auto [picture, copies] : cases) {
    Run("convert rose: " + picture + " -compress none source.tif");
    copies.insert(copies.end(), any.begin(), any.end());
    for (const std::string& copy : copies) {
      Run("tiffcp " + copy + " source.tif a.tif");
      EXPECT_LE(DifferenceFromMagick("a.tif"), kRounding) << picture << " | " << copy;
    }
  }
  for (int orientation = 1; orientation <= 8; ++orientation) {
    Run("convert rose: a.tif && tiffset -s 274 " + std::to_string(orientation) + " a.tif");
    EXPECT_EQ(DifferenceFromMagick("a.tif"), 0) << orientation;
  }
}

TEST_F(TiffJudge, LibtiffReadsEveryTypeAndCompression) {
  const std::tuple<PagePixelType, CodecImageType, std::vector<TiffCompression>> cases[] = {
      {PagePixelType::kIndexed1, kBlackWhite, {kCcittRle, kGroup3, kGroup4}},
      {PagePixelType::kIndexed8, kIndexed4, {}},
      {PagePixelType::kIndexed8, kIndexed8, {}},
      {PagePixelType::kGray8, kGray8, {kJpeg}},
      {PagePixelType::kGrayAlpha16, kGrayAlpha8, {}},
      {PagePixelType::kRgb24, kRgb8, {kJpeg}},
      {PagePixelType::kRgba32, kRgba8, {}},
  };
  for (auto [pixels, type, compressions] : cases) {
    const ImagePagePtr page = NoisePage(1501, 9, pixels);
    IQV_SetPageString(page.get(), kPropTitle, W("Four"));
    compressions.insert(compressions.end(), {kNone, kLzw, kPackBits, kDeflate});
    for (const TiffCompression compression : compressions) {
      for (const int on : {0, 1}) {
        SCOPED_TRACE(testing::Message() << int(type) << " " << int(compression) << " " << on);
        const Bytes file = SavePage(page, kFormatTiff,
                                    {{kPropImageType, int(type)},
                                     {kPropCompression, int(compression)},
                                     {kPropPredictor, on},
                                     {kPropPhotometric, on},
                                     {kPropGray, on},
                                     {kPropFax2D, on},
                                     {kPropFaxAlignEol, on}});
        folder_.Write("a.tif", file);
        Run("tiffcp -c none a.tif b.tif");
        EXPECT_EQ(DifferenceFromMagick("a.tif"), 0);
        if (compression == kJpeg || type == kIndexed4) continue;
        EXPECT_EQ(LargestDifference(RgbaOf(LoadPage(file)), RgbaOf(page)), 0);
      }
    }
  }
}

// A page of more than a megabyte goes to the file a strip at a time.
TEST_F(TiffJudge, LibtiffReadsThePagesOfManyStrips) {
  const std::tuple<PagePixelType, CodecImageType, TiffCompression> cases[] = {
      {PagePixelType::kRgb24, kRgb8, kNone},     {PagePixelType::kRgb24, kRgb8, kLzw},
      {PagePixelType::kRgb24, kRgb8, kPackBits}, {PagePixelType::kRgb24, kRgb8, kDeflate},
      {PagePixelType::kGray8, kGray8, kLzw},
  };
  for (const auto& [pixels, type, compression] : cases) {
    SCOPED_TRACE(testing::Message() << int(type) << " " << int(compression));
    const ImagePagePtr page = NoisePage(1501, 760, pixels);
    const Bytes file = SavePage(
        page, kFormatTiff,
        {{kPropImageType, int(type)}, {kPropCompression, int(compression)}, {kPropPredictor, 1}});
    folder_.Write("a.tif", file);
    std::string strips;
    EXPECT_EQ(folder_.Run("tiffinfo a.tif | grep -o 'Rows/Strip: [0-9]*'", &strips), 0);
    EXPECT_NE(strips, "Rows/Strip: 760\n");
    EXPECT_EQ(DifferenceFromMagick("a.tif"), 0);
    EXPECT_EQ(LargestDifference(RgbaOf(LoadPage(file)), RgbaOf(page)), 0);
  }
}

TEST_F(TiffJudge, ConvertsOtherColorModels) {
  Run("convert -size 4x4 xc:'rgb(200,100,50)' -colorspace Lab -depth 8 lab.tif");
  Run("convert -size 4x4 xc:'cmyk(0,100,200,40)' -depth 8 cmyk.tif");
  Run("convert -size 4x4 xc:'rgb(200,100,50)' -colorspace YCbCr -sampling-factor 1x1 -depth 8 "
      "ycc.tif");
  const std::pair<const char*, Bytes> cases[] = {
      {"lab.tif", {200, 100, 50}}, {"cmyk.tif", {215, 115, 15}}, {"ycc.tif", {200, 100, 50}}};
  for (const auto& [name, rgb] : cases) {
    EXPECT_LE(LargestDifference(ByteSpan(RgbaOf(LoadPage(folder_.Read(name)))).first(3), rgb), 3)
        << name;
  }
}

TEST_F(TiffJudge, PhotoFormatsKeepTheirColors) {
  Run("convert rose: rose.bmp");
  const ImagePagePtr page = LoadPage(folder_.Read("rose.bmp"));
  folder_.Write("a.jpg", SavePage(page, kFormatJpeg, {{kPropJpegQuality, 100}}));
  EXPECT_EQ(DifferenceFromMagick("a.jpg"), 0);
  EXPECT_LE(LargestDifference(RgbaOf(page), folder_.Read("expected")), 80);
  folder_.Write("a.jp2", SavePage(page, kFormatJpx));
  EXPECT_EQ(DifferenceFromMagick("a.jp2"), 0);
  EXPECT_EQ(RgbaOf(page), folder_.Read("expected"));
}

}  // namespace
