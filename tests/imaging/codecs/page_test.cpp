#include <functional>
#include <set>

#include "base/io/mem_buf_stream.h"
#include "tests/imaging/codecs/page_test_util.h"

namespace {

using enum PagePixelType;

ImagePagePtr Filled(int32_t size, PagePixelType type, uint32_t color) {
  ImagePagePtr page;
  EXPECT_OK(IQV_CreatePage(size, size, type, color, &page));
  return page;
}

TEST(Page, AlphaIsBlendedOntoTheBackground) {
  const ImagePagePtr page = Filled(2, kRgba32, 0x800000FF);
  const ImagePagePtr converted = CopyOf(page);
  ASSERT_OK(IQV_ConvertPage(converted.get(), kRgb24));
  EXPECT_EQ(PixelAt(converted, 0, 0), 0x7F7FFFu);
  IQV_SetBackgroundColor(page.get(), 0x00FF00);
  ASSERT_OK(IQV_FlattenAlpha(page.get()));
  EXPECT_EQ(PixelAt(page, 1, 1), 0xFF007F80u);
}

// Every level of gray is taken by an opaque pixel, so the key takes one and moves its pixels.
TEST(Page, WhollyTransparentPixelsKeepAColorOfTheirOwn) {
  ImagePagePtr page;
  ASSERT_OK(IQV_CreatePage(16, 17, kGrayAlpha16, 0, &page));
  ImgRows rows;
  ASSERT_OK(IQV_LockRows(page.get(), 0, 17, &rows));
  for (size_t y = 0; y < 17; ++y) {
    for (size_t x = 0; x < 16; ++x) {
      rows.Row(y)[2 * x] = static_cast<uint8_t>(y < 16 ? y * 16 + x : 0x80);
      rows.Row(y)[2 * x + 1] = y == 16 && x == 0 ? 0 : 255;
    }
  }
  ASSERT_OK(IQV_UnlockRows(page.get(), &rows));
  ASSERT_OK(IQV_MakeOpaque(page.get()));
  EXPECT_EQ(TypeOf(page), kGray8);
  uint32_t key = kImgNoColor;
  ASSERT_OK(IQV_GetTransparentColor(page.get(), &key));
  const auto is_key = [&](int32_t x, int32_t y) { return (PixelAt(page, x, y) & 0xFFFFFF) == key; };
  int keyed = 0;
  for (int32_t y = 0; y < 17; ++y) {
    for (int32_t x = 0; x < 16; ++x) keyed += is_key(x, y);
  }
  EXPECT_TRUE(is_key(0, 16));
  EXPECT_EQ(keyed, 1);

  // Two colours and the key make three entries.
  ASSERT_OK(IQV_ReduceColors(page.get(), 2, {}, false));
  EXPECT_EQ(TypeOf(page), kIndexed8);
  ASSERT_OK(IQV_GetTransparentColor(page.get(), &key));
  uint32_t index = 0;
  ASSERT_OK(IQV_GetPixelIndex(page.get(), 0, 16, &index));
  EXPECT_EQ(index, key);
  ASSERT_OK(IQV_GetPixelIndex(page.get(), 1, 16, &index));
  EXPECT_NE(index, key);
}

TEST(Page, BlitsAreCutByBothPages) {
  const ImagePagePtr page = Filled(4, kRgb24, kImgWhite);
  const ImagePagePtr band = Filled(3, kRgba32, 0xFF0000);
  ASSERT_OK(IQV_CopyChannel(band.get(), ImgChannel::kAlpha, Filled(9, kGray8, 0x333333).get(),
                            ImgChannel::kGreen));
  const ImgRect area = {-1, 2, 100, 100};
  ASSERT_OK(IQV_BlitPage(page.get(), &area, band.get(), 0, 0, ImgBlit::kBlend));
  EXPECT_EQ(PixelAt(page, 1, 3), 0xFFCCCCu);
  EXPECT_EQ(PixelAt(page, 2, 3), kImgWhite);
  EXPECT_EQ(PixelAt(page, 1, 1), kImgWhite);
  ASSERT_OK(IQV_StretchBlitPage(page.get(), &area, Filled(1, kIndexed1, 0).get(), nullptr,
                                ImgResample::kBicubic));
  EXPECT_EQ(PixelAt(page, 3, 2), 0u);
}

TEST(Page, DitheringKeepsTheMeanAndFewColorsStayExact) {
  const ImagePagePtr gray = Filled(64, kGray8, 0x404040);
  const PaletteEntry black_and_white[] = {kPaletteBlack, kPaletteWhite};
  ASSERT_OK(IQV_ReduceColors(gray.get(), 2, black_and_white, true));
  EXPECT_EQ(TypeOf(gray), kIndexed1);
  ASSERT_OK(IQV_ResizePage(gray.get(), 1, 1, ImgResample::kBilinear));
  EXPECT_NEAR(PixelAt(gray, 0, 0) & 0xFF, 0x40, 2);

  const ImagePagePtr few = NoisePage(16, 16, kRgb24);
  const Bytes before = RgbaOf(few);
  ASSERT_OK(IQV_ConvertPage(few.get(), kIndexed8));
  EXPECT_EQ(RgbaOf(few), before);
  ASSERT_OK(IQV_CropPage(few.get(), {0, 0, 3, 1}));
  ASSERT_OK(IQV_CompactPalette(few.get()));
  std::vector<PaletteEntry> palette;
  IQV_GetPalette(few.get(), &palette);
  EXPECT_EQ(palette.size(), 3u);
  EXPECT_EQ(RgbaOf(few), Bytes(before.begin(), before.begin() + 12));
}

TEST(Page, FreeRotationAgreesWithQuarterTurns) {
  const ImagePagePtr page = NoisePage(7, 4, kRgb24);
  const ImagePagePtr turned = CopyOf(page);
  ASSERT_OK(IQV_RotatePage90(turned.get(), ImgTurn::kCounterClockwise));
  ASSERT_OK(IQV_RotatePage(page.get(), 90, 0, ImgResample::kBicubic));
  EXPECT_EQ(RgbaOf(page), RgbaOf(turned));
  const ImagePagePtr square = Filled(10, kRgba32, 0xFF0000FF);
  ASSERT_OK(IQV_RotatePage(square.get(), 45, kImgWhite, ImgResample::kBilinear));
  EXPECT_EQ(PixelAt(square, 14, 14) >> 24, 0u);
  EXPECT_EQ(PixelAt(square, 7, 7), 0xFF0000FFu);
}

TEST(Page, RunLengthBitsMoveSkipAndWarnWhenCut) {
  // A run, a move of one right and one up, five literal nibbles with their pad byte, the end.
  const Bytes coded = FromHex("0212 00020101 0005 345670 00 0001");
  ImgBits bits = {8, 2, ImgBitsFormat::kRle4, coded};
  ImagePagePtr page;
  ASSERT_OK(IQV_CreatePageFromBits(bits, &page));
  ImgRows rows;
  ASSERT_OK(IQV_LockRows(page.get(), 0, 2, &rows));
  EXPECT_EQ(ToBytes(rows.Row(0)), FromHex("00 00 00 03 04 05 06 07"));
  EXPECT_EQ(ToBytes(rows.Row(1)), FromHex("01 02 00 00 00 00 00 00"));
  bits.data = bits.data.first(9);
  EXPECT_CODE(IQV_CreatePageFromBits(bits, &page), kWarnImgCorrupted);
  EXPECT_CODE(IQV_CreatePage(1 << 20, 1 << 20, kRgb24, 0, &page), kErrImgTooLarge);
}

TEST(Image, PagesAreLazyAndKeepTheirIndexes) {
  for (const uint32_t format : {kFormatDcx, kFormatGif}) {
    ImagePtr image;
    IQV_CreateImage(&image);
    for (const uint32_t color : {0x0000FF, 0x00FF00, 0xFF0000}) {
      ImagePagePtr page = Filled(3, kRgb24, color);
      IQV_SetPageInt(page.get(), kPropFormat, static_cast<int32_t>(format));
      ASSERT_OK(IQV_InsertPage(image.get(), kImgAppend, std::move(page)));
    }
    CMemBufStream file;
    ASSERT_OK(IQV_SaveImageToStream(image.get(), file));
    EXPECT_CODE(IQV_OpenImageMemory(image.get(), file.GetData()), kErrImgNotEmpty);
    IQV_CreateImage(&image);
    ASSERT_OK(IQV_OpenImageMemory(image.get(), file.GetData()));
    CImagePage* last = nullptr;
    uint32_t state = 0;
    ASSERT_OK(IQV_PeekPage(image.get(), 2, &last));
    IQV_GetPageState(last, &state);
    EXPECT_EQ(state, kImgStatePending);
    ImagePagePtr page;
    for (const auto& [index, color] :
         {std::pair(0, 0x0000FFu), {2, 0xFF0000}, {1, 0x00FF00}, {0, 0x0000FF}}) {
      ASSERT_OK(IQV_GetPage(image.get(), index, &page));
      EXPECT_EQ(PixelAt(page, 1, 1), color);
    }
    EXPECT_CODE(IQV_GetPage(image.get(), 3, &page), kErrImgPageNumber);
  }
}

TEST(Image, ACancelledSaveLeavesTheOldFile) {
  const CTempFolder folder;
  const WString path = folder.Write("a.png", AsBytes("old"));
  ImagePagePtr page = NoisePage(9, 9, kRgb24);
  IQV_SetPageInt(page.get(), kPropFormat, kFormatPng);
  IQV_SetPageProgress(page.get(), [](ProgressKind, uint32_t) { return false; });
  ImagePtr image;
  IQV_CreateImage(&image);
  IQV_InsertPage(image.get(), 0, std::move(page));
  EXPECT_TRUE(Err_IsCancelled(IQV_SaveImageToFile(image.get(), path)));
  EXPECT_EQ(AsText(folder.Read("a.png")), "old");
  EXPECT_EQ(folder.CountEntries(), 1u);
}

TEST(Image, CutFilesKeepTheirPageWithAWarning) {
  for (const uint32_t format : {kFormatBmp, kFormatPng}) {
    const Bytes file = SavePage(NoisePage(20, 20, kRgb24), format);
    ImagePagePtr page;
    EXPECT_TRUE(Err_IsWarning(IQV_LoadPageFromMemory(ByteSpan(file).first(600), &page)));
    EXPECT_TRUE(page);
  }
}

TEST(Png, KeepsTextsResolutionAndTwoColors) {
  const ImagePagePtr page = NoisePage(9, 3, kIndexed1);
  const PaletteEntry colors[] = {PaletteEntry::Rgb(200, 0, 0), PaletteEntry::Rgb(0, 0, 90)};
  IQV_SetPalette(page.get(), colors);
  IQV_SetPageString(page.get(), kPropTitle, W("\u00E9t\u00E9"));
  const ImagePagePtr read = LoadPage(SavePage(page, kFormatPng, {{kPropDpiY, 300}}));
  WString title;
  int32_t dpi = 0;
  IQV_GetPageString(read.get(), kPropTitle, &title);
  IQV_GetPageDpi(read.get(), &dpi, nullptr);
  EXPECT_EQ(title, W("\u00E9t\u00E9"));
  EXPECT_EQ(dpi, 300);
  EXPECT_EQ(RgbaOf(read), RgbaOf(page));
}

TEST(Png, PassesOverAnEmptyDataChunkAndRefusesABadHeader) {
  const ImagePagePtr page = NoisePage(5, 5, kGray8);
  Bytes file = SavePage(page, kFormatPng);
  const Bytes empty = FromHex("00000000 49444154 35AF061E");
  file.insert(file.begin() + AsText(file).find("IDAT") - 4, empty.begin(), empty.end());
  EXPECT_EQ(RgbaOf(LoadPage(file)), RgbaOf(page));
  // A bit depth of 127, and a height that so few bytes cannot fill.
  for (const auto& [offset, value] : {std::pair(24, 127), {20, 1}}) {
    Bytes damaged = file;
    damaged[offset] = static_cast<uint8_t>(value);
    ImagePagePtr read;
    EXPECT_CODE(IQV_LoadPageFromMemory(damaged, &read), 0x82650005) << offset;
  }
}

TEST(Png, ReadsCompressedTextsAndWhatACutOneHolds) {
  const ImagePagePtr page = NoisePage(5, 5, kGray8);
  Bytes file = SavePage(page, kFormatPng);
  const Bytes texts = FromHex(
      "0000001b 7a545874 436f6d6d 656e7400 00789c0b cfc8cf49 552849ad 28010014 e503e5a7 d919d2"
      "0000001c 7a545874 41757468 6f720000 789cf34a cc4b5570 c94f5548 cc4b51c8 2fc9482d a99a20ae");
  file.insert(file.begin() + AsText(file).find("IDAT") - 4, texts.begin(), texts.end());
  const ImagePagePtr read = LoadPage(file);
  WString comment, author;
  IQV_GetPageString(read.get(), kPropComment, &comment);
  IQV_GetPageString(read.get(), kPropAuthor, &author);
  EXPECT_EQ(comment, W("Whole text"));
  EXPECT_EQ(author, W("Jane Doe and othe"));
}

}  // namespace

namespace {

// 8 x 2: opaque on the left, clear on the right. With `levels`, the left holds them in turn and
// the key is a level that none of them has; without, it is black, with a clear entry that is
// black too.
ImagePagePtr HalfClear(std::vector<uint8_t> levels) {
  ImagePagePtr page;
  EXPECT_OK(IQV_CreatePage(8, 2, kGrayAlpha16, 0, &page));
  ImgRows rows;
  EXPECT_OK(IQV_LockRows(page.get(), 0, 2, &rows));
  for (size_t y = 0; y < 2; ++y) {
    for (size_t x = 0; x < 8; ++x) {
      rows.Row(y)[2 * x] = levels.empty() ? 0 : levels[(y * 8 + x) % levels.size()];
      rows.Row(y)[2 * x + 1] = x < 4 ? 255 : 0;
    }
  }
  EXPECT_OK(IQV_UnlockRows(page.get(), &rows));
  if (!levels.empty()) {
    EXPECT_OK(IQV_MakeOpaque(page.get()));
    return page;
  }
  constexpr PaletteEntry kBlackAndWhite[] = {kPaletteBlack, kPaletteWhite};
  IQV_SetBackgroundColor(page.get(), 0);
  EXPECT_OK(IQV_MakeOpaque(page.get()));
  EXPECT_OK(IQV_ReduceColors(page.get(), 2, kBlackAndWhite, false));
  return page;
}

// Whether each pixel of the first row is clear, and the levels of the opaque ones.
std::pair<std::string, std::set<int>> Shape(const ImagePagePtr& page) {
  const Bytes rgba = RgbaOf(page);
  int32_t width = 0;
  IQV_GetPageSize(page.get(), &width, nullptr);
  std::string clear;
  std::set<int> levels;
  for (size_t i = 0; i < 4u * width; i += 4) {
    clear += rgba[i + 3] == 0 ? 'c' : 'o';
    if (rgba[i + 3] != 0) levels.insert(rgba[i]);
  }
  return {clear, levels};
}

}  // namespace

// Pixels mapped back to a palette or a key by their colour: a clear pixel stays clear though an
// opaque entry has its colour, and an opaque pixel that lands on the key's level moves off it.
TEST(Page, ClearIsAStateOfItsOwnThroughScalingAndEditing) {
  const std::vector<uint8_t> kBesideTheKey = {252, 254, 255};  // the key becomes 253
  const ImgRect kFirstRow = {0, 0, 8, 1};
  using Operation = std::function<ErrCode(CImagePage*)>;
  const auto resize = [](int32_t width, int32_t height, ImgResample method) -> Operation {
    return [=](CImagePage* page) { return IQV_ResizePage(page, width, height, method); };
  };
  const auto brighten = [&](double percent) -> Operation {
    return [=](CImagePage* page) { return IQV_AdjustColors(page, percent, 0, 0, &kFirstRow); };
  };
  const std::tuple<std::vector<uint8_t>, Operation, std::string, std::set<int>> kCases[] = {
      {{}, resize(4, 1, ImgResample::kLinear), "oocc", {0}},
      {{}, resize(16, 4, ImgResample::kLinear), "oooooooocccccccc", {0}},
      {{}, brighten(10), "oooocccc", {0}},
      // Averages of 2 x 2 pixels: 253.25 and 254.
      {kBesideTheKey, resize(4, 1, ImgResample::kLinear), "oocc", {254}},
      {kBesideTheKey, resize(4, 1, ImgResample::kBicubic), "oocc", {254}},
      // 252 becomes 253.
      {kBesideTheKey, brighten(0.4), "oooocccc", {254, 255}},
  };
  for (size_t i = 0; i < std::size(kCases); ++i) {
    const auto& [levels, operation, clear, opaque_levels] = kCases[i];
    const ImagePagePtr page = HalfClear(levels);
    ASSERT_OK(operation(page.get()));
    uint32_t key = kImgNoColor;
    ASSERT_OK(IQV_GetTransparentColor(page.get(), &key));
    EXPECT_NE(key, kImgNoColor) << i;
    EXPECT_EQ(Shape(page), std::pair(clear, opaque_levels)) << i;
  }
}

// A picture's clear pixels take the colour of a key that it is to meet, as opaque ones.
TEST(Page, TheClearPixelsOfAKeyedPictureCanBePainted) {
  for (const auto& levels : {std::vector<uint8_t>{}, std::vector<uint8_t>{0x40}}) {
    const ImagePagePtr page = HalfClear(levels);
    ASSERT_OK(IQV_PaintTransparent(page.get(), 0x0000FF));
    uint32_t key = 0;
    ASSERT_OK(IQV_GetTransparentColor(page.get(), &key));
    EXPECT_EQ(key, kImgNoColor);
    EXPECT_EQ(PixelAt(page, 6, 1) & 0xFFFFFF, 0x0000FFu);
    EXPECT_EQ(PixelAt(page, 1, 1) & 0xFFFFFF, levels.empty() ? 0u : 0x404040u);
  }
}

// A palette of as many colours as there can be leaves an entry for the key.
TEST(Page, QuantisingKeepsAnEntryForTheKey) {
  const ImagePagePtr page = NoisePage(64, 64, kRgba32);
  ASSERT_OK(IQV_FillChannel(page.get(), nullptr, ImgChannel::kAlpha, 255));
  const ImgRect corner = {0, 0, 2, 2};
  ASSERT_OK(IQV_FillChannel(page.get(), &corner, ImgChannel::kAlpha, 0));
  ASSERT_OK(IQV_MakeOpaque(page.get()));
  for (const auto& reduce : std::initializer_list<std::function<ErrCode(CImagePage*)>>{
           [](CImagePage* p) { return IQV_ConvertPage(p, kIndexed8); },
           [](CImagePage* p) { return IQV_ReduceColors(p, 256, {}, false); }}) {
    const ImagePagePtr reduced = CopyOf(page);
    ASSERT_OK(reduce(reduced.get()));
    const Bytes rgba = RgbaOf(reduced);
    size_t clear = 0;
    for (size_t i = 3; i < rgba.size(); i += 4) clear += rgba[i] == 0;
    EXPECT_EQ(clear, 4u);
  }
}
