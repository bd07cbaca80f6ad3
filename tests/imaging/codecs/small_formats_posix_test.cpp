// GIF, ICO, JNG, JBIG, PCX, DCX, TGA, WBMP and the portable formats against other programs.

#include "base/io/mem_buf_stream.h"
#include "imaging/codecs/pcx/dcx_codec.h"
#include "imaging/codecs/support/format_errors.h"
#include "tests/imaging/codecs/magick.h"
#include "tests/imaging/codecs/page_test_util.h"

namespace {

using enum CodecImageType;

// The file that a shell command leaves as "out".
Bytes Make(const std::string& command) {
  const CTempFolder folder;
  std::string output;
  EXPECT_EQ(folder.Run(command, &output), 0) << output;
  return folder.Read("out");
}

Bytes ReadWithMagick(ByteSpan file, const std::string& format, const std::string& arguments = "") {
  const CTempFolder folder;
  folder.Write("in", file);
  EXPECT_EQ(
      folder.Run("convert " + format + ":in " + arguments + " -auto-orient -depth 8 rgba:out"), 0);
  return folder.Read("out");
}

Bytes RgbaOfAllPages(ByteSpan file) {
  ImagePtr image;
  IQV_CreateImage(&image);
  EXPECT_OK(IQV_OpenImageMemory(image.get(), file));
  Bytes rgba;
  ImagePagePtr page;
  for (int32_t i = 0; IQV_GetPage(image.get(), i, &page) == kOk; ++i)
    AppendBytes(&rgba, RgbaOf(page));
  return rgba;
}

uint32_t FormatOf(ByteSpan file) {
  int32_t format = 0;
  IQV_GetPageInt(LoadPage(file).get(), kPropFormat, &format);
  return format;
}

TEST(SmallFormats, WhatWeWriteReadsAlikeAndNeverWhenCut) {
  constexpr int32_t kRunLength = static_cast<int32_t>(CodecCompression::kRunLength);
  const struct {
    uint32_t format;
    const char* name;
    std::vector<CodecImageType> types;
    PageOptions options = {};
    int tolerance = 0;
  } cases[] = {
      {kFormatGif, "gif", {kIndexed1, kIndexed3, kIndexed8}},
      {kFormatGif, "gif", {kIndexed2, kIndexed8}, {{kPropGray, 1}}},
      {kFormatPbm, "pbm", {kBlackWhite}},
      {kFormatPbm, "pbm", {kBlackWhite}, {{kPropCompression, 0}}},
      {kFormatPgm, "pgm", {kGray8}},
      {kFormatPpm, "ppm", {kRgb8}},
      {kFormatPpm, "ppm", {kRgb8}, {{kPropCompression, 0}}},
      {kFormatWbmp, "wbmp", {kBlackWhite}},
      {kFormatPcx, "pcx", {kIndexed4, kIndexed8, kRgb8}},
      {kFormatDcx, "dcx", {kIndexed8, kRgb8}},
      {kFormatTga, "tga", {kIndexed8, kGray8, kRgb8, kRgba8}},
      {kFormatTga, "tga", {kIndexed8, kRgb8, kRgba8, kRgb555}, {{kPropCompression, kRunLength}}, 1},
      {kFormatJng, "jng", {kGray8, kRgb8, kGrayAlpha8, kRgba8}, {}, 2},
      {kFormatJng, "jng", {kRgba8}, {{FourCC("ATYP"), 1}}, 2},
      {kFormatJng, "jng", {kRgba8}, {{FourCC("ATYP"), 5}}, 2},
  };
  // Enough noise to fill GIF's code table, and a flat area for the runs.
  const ImagePagePtr page = NoisePage(201, 90, PagePixelType::kRgba32);
  const ImgRect flat{20, 10, 190, 30};
  for (int channel = 0; channel < 4; ++channel) {
    IQV_FillChannel(page.get(), &flat, static_cast<ImgChannel>(channel), 200);
  }
  for (auto c : cases) {
    for (const CodecImageType type : c.types) {
      SCOPED_TRACE(testing::Message() << c.name << " " << int(type) << " " << c.options.size());
      c.options[kPropImageType] = static_cast<int32_t>(type);
      const Bytes file = SavePage(page, c.format, c.options);
      EXPECT_EQ(FormatOf(file), c.format);
      const Bytes ours = RgbaOf(LoadPage(file));
      EXPECT_LE(LargestDifference(ours, ReadWithMagick(file, c.name)), c.tolerance);
      if (type == kRgba8 && c.format == kFormatTga) {
        EXPECT_EQ(LargestDifference(ours, RgbaOf(page)), 0);
      }
      ImagePagePtr cut;
      EXPECT_NE(IQV_LoadPageFromMemory(ByteSpan(file).first(file.size() / 2), &cut), kOk);
    }
  }
}

TEST(SmallFormats, ReadsAndRecognisesWhatOthersWrite) {
  const std::tuple<uint32_t, std::string, std::string> cases[] = {
      {kFormatGif, "gif", "-interlace GIF"},
      {kFormatGif, "gif", "-crop 70x3+0+0 +repage -interlace GIF"},
      {kFormatIco, "ico", "-colors 16"},
      {kFormatIco, "ico", "-alpha set -channel A -evaluate set 50%"},
      {kFormatTga, "tga", "-compress RLE"},
      {kFormatTga, "tga", "-colors 200 -type Palette"},
      {kFormatPcx, "pcx", "-colors 200"},
      {kFormatPgm, "pgm", "-depth 16"},
      {kFormatPpm, "ppm", "-depth 4 -compress none"},
  };
  for (const auto& [format, name, arguments] : cases) {
    SCOPED_TRACE(name + " " + arguments);
    const Bytes file = Make("convert rose: " + arguments + " " + name + ":out");
    EXPECT_EQ(FormatOf(file), format);
    EXPECT_LE(LargestDifference(RgbaOf(LoadPage(file)), ReadWithMagick(file, name)), 1);
  }
}

// The 256 colours close the file: cut by a byte, by half, to their mark or away, they are named.
TEST(SmallFormats, CutClosingPaletteIsNamed) {
  for (const std::string name : {"pcx", "dcx"}) {
    const std::string pictures = name == "dcx" ? "rose: rose:" : "rose:";
    const Bytes file = Make("convert " + pictures + " -colors 200 " + name + ":out");
    for (const size_t cut : {1, 384, 768, 769}) {
      SCOPED_TRACE(name + " cut by " + std::to_string(cut));
      ImagePtr image;
      IQV_CreateImage(&image);
      ASSERT_OK(IQV_OpenImageMemory(image.get(), ByteSpan(file).first(file.size() - cut)));
      ImagePagePtr page;
      const int32_t last = name == "dcx" ? 1 : 0;
      EXPECT_CODE(IQV_GetPage(image.get(), last, &page), kWarnFormatCorrupted);
    }
  }
}

TEST(SmallFormats, JbigThatStartsLikeAnIcon) {
  const std::string picture = "convert rose: -resize 40x512! -monochrome pbm:-";
  const Bytes file = Make(picture + " | pbmtojbg -q - out");
  EXPECT_EQ(FormatOf(file), kFormatJbig);
  EXPECT_EQ(LargestDifference(RgbaOf(LoadPage(file)), MagickRgba(Make(picture + " > out"))), 0);
  // A cut file gives the lines before the cut, white below them, and a warning.
  ImagePagePtr cut;
  EXPECT_CODE(IQV_LoadPageFromMemory(ByteSpan(file).first(file.size() / 2), &cut),
              kWarnFormatCorrupted);
  const Bytes whole = RgbaOf(LoadPage(file)), rest = RgbaOf(cut);
  constexpr size_t kRow = 40 * 4;
  ASSERT_EQ(rest.size(), whole.size());
  EXPECT_TRUE(std::equal(rest.begin(), rest.begin() + 100 * kRow, whole.begin()));
  EXPECT_TRUE(std::all_of(rest.end() - 100 * kRow, rest.end(), [](uint8_t v) { return v == 255; }));
}

TEST(SmallFormats, OptimisedAnimationComposesByColour) {
  const Bytes file = Make(
      "convert rose: \\( +clone -fill lime -draw 'circle 20,20 30,20' \\) "
      "\\( +clone -fill '#12f' -draw 'circle 40,25 52,25' \\) -layers Optimize gif:out");
  EXPECT_EQ(LargestDifference(RgbaOfAllPages(file), ReadWithMagick(file, "gif", "-coalesce")), 0);
}

TEST(SmallFormats, PortableHeaders) {
  const std::pair<std::string_view, uint32_t> cases[] = {{"P2 1 #c\n1 300 300", 0xFFFFFF},
                                                         {"P2 1 1 15 1 ", 0x111111},
                                                         {"P5\r\n1 1\r\n255\r\nA", 0x414141}};
  for (const auto& [file, color] : cases) EXPECT_EQ(PixelAt(LoadPage(AsBytes(file)), 0, 0), color);
  ImagePagePtr page;
  EXPECT_TRUE(Err_Failed(IQV_LoadPageFromMemory(AsBytes("P2 1 1 0 0 "), &page)));
}

TEST(SmallFormats, DcxPagesAreEditedInPlace) {
  CMemBufStream file(
      Make("convert xc:'#100000' xc:'#200000' xc:'#300000' -type TrueColor dcx:out"));
  const auto reds = [&] {
    const Bytes rgba = RgbaOfAllPages(file.GetData());
    EXPECT_EQ(rgba, ReadWithMagick(file.GetData(), "dcx"));
    Bytes levels;
    for (size_t i = 0; i < rgba.size(); i += 4) levels.push_back(rgba[i]);
    return levels;
  };
  const auto codec = Codec_DescribeDcx().create();
  CodecWritePage page{.info = {.width = 1, .height = 1}};
  page.info.properties.SetInt(kPropFormat, kFormatDcx);
  page.info.properties.SetInt(kPropImageType, kRgb8);
  page.next_row = [](MutableByteSpan row) {
    std::fill(row.begin(), row.end(), 0x40);
    return kOk;
  };
  ASSERT_OK(codec->PrepareWrite(&page));

  const Bytes before = ToBytes(file.GetData());
  CProgress cancelling([](ProgressKind, uint32_t) { return false; });
  EXPECT_TRUE(Err_IsCancelled(codec->InsertPages(0, file, {&page, 1}, cancelling)));
  EXPECT_EQ(ToBytes(file.GetData()), before);

  CProgress progress;
  ASSERT_OK(codec->InsertPages(1, file, {&page, 1}, progress));
  EXPECT_EQ(reds(), FromHex("10 40 20 30"));
  ASSERT_OK(codec->MovePages(3, 1, 0, file));
  ASSERT_OK(codec->RemovePages(1, 1, file, progress));
  EXPECT_EQ(RgbaOfAllPages(file.GetData()), FromHex("300000FF 404040FF 200000FF"));
  EXPECT_TRUE(Err_Failed(codec->RemovePages(0, -1, file, progress)));
}

}  // namespace

// A WBMP file has no signature but two zero bytes, and a TGA file cut before its closing one has
// none: cut short, each is known by its name, in any case, and is damaged; under another name, or
// none, it is of no known format.
TEST(SmallFormats, ACutFileWithoutASignatureIsKnownByItsName) {
  const ImagePagePtr page = NoisePage(40, 30, PagePixelType::kRgb24);
  const Bytes wbmp =
      SavePage(page, kFormatWbmp, {{kPropImageType, static_cast<int32_t>(kBlackWhite)}});
  const Bytes tga = SavePage(page, kFormatTga, {{kPropImageType, static_cast<int32_t>(kRgb8)}});
  const struct {
    const char* name;
    Bytes file;
    ErrCode named;
  } cases[] = {
      {"a.wbmp", Bytes(wbmp.begin(), wbmp.begin() + 4 + 5 * 20), kWarnFormatCorrupted},
      {"a.WBM", Bytes(wbmp.begin(), wbmp.begin() + 4), kErrFormatCorrupted},
      {"a.tga", Bytes(tga.begin(), tga.begin() + 18 + tga[0]), kErrFormatCorrupted},
  };
  const CTempFolder folder;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ImagePagePtr read;
    EXPECT_CODE(IQV_LoadPageFromFile(folder.Write(c.name, c.file), 0, &read), c.named);
    EXPECT_CODE(IQV_LoadPageFromFile(folder.Write("a.bin", c.file), 0, &read),
                kErrImgUnknownFormat);
    EXPECT_CODE(IQV_LoadPageFromMemory(c.file, &read), kErrImgUnknownFormat);
  }
}
