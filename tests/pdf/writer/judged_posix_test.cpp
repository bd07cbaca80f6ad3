#include <algorithm>

#include "base/text/unicode.h"
#include "imaging/codecs/iqv_image.h"
#include "pdf/writer/canvas/shapes.h"
#include "tests/pdf/writer/writer_test.h"

namespace {

constexpr WStringView kSans = W("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");

// Lets qpdf and poppler read what was written.
class WriterJudged : public WriterTest {
 protected:
  std::string Run(const std::string& command) {
    std::string output;
    EXPECT_EQ(folder_.Run(command + " 2>&1", &output), 0) << command << '\n' << output;
    return output;
  }

  void SaveAndCheck(const std::string& password = "") {
    ASSERT_OK(PDFW_SaveToFile(&document_, folder_.File("a.pdf")));
    Run("qpdf --check --password=" + password + " a.pdf");
  }

  // As 0xBBGGRR, counted from the top left corner of the page as it is shown.
  uint32_t RenderedColor(int page, int x, int y) {
    Run(Str_FormatA("pdftoppm -cropbox -r 72 -f %d -x %d -y %d -W 1 -H 1 -singlefile a.pdf dot",
                    page, x, y));
    const Bytes file = folder_.Read("dot.ppm");
    return file.end()[-3] | file.end()[-2] << 8 | file.end()[-1] << 16;
  }

  void DrawText(WStringView face, WStringView text, double top) {
    int font = 0;
    ASSERT_OK(PDFW_AddFont(&document_, 400, false, face, &font));
    TextBoxRecord record{.font_id = font, .font_size = 12};
    ASSERT_OK(PDFW_DrawTextInRect(page_, {10, top, 290, 0}, text, 0, kPdfwTextJustify, &record));
  }

  // A black pixel of a 1-bit picture is index 1 of the palette white, black.
  static ImagePagePtr TwoPixels(PagePixelType type, uint32_t left, uint32_t right) {
    ImagePagePtr picture;
    EXPECT_OK(IQV_CreatePage(2, 1, type, 0, &picture));
    ImgRows rows;
    EXPECT_OK(IQV_LockRows(picture.get(), 0, 1, &rows));
    const MutableByteSpan row = rows.Row(0);
    for (const auto& [x, color] : {std::pair{0, left}, {1, right}}) {
      if (type == PagePixelType::kRgb24) {
        std::ranges::copy(std::array{Wrt_Blue(color), Wrt_Green(color), Wrt_Red(color)},
                          &row[3 * x]);
      } else if (type == PagePixelType::kGray8) {
        row[x] = Wrt_Red(color);
      } else if (color == 0) {
        row[0] |= 0x80 >> x;
      }
    }
    IQV_UnlockRows(picture.get(), &rows);
    if (type == PagePixelType::kIndexed1) {
      const PaletteEntry palette[] = {PaletteEntry::Gray(255), PaletteEntry::Gray(0)};
      EXPECT_OK(IQV_SetPalette(picture.get(), palette));
    }
    return picture;
  }

  CTempFolder folder_;
};

TEST_F(WriterJudged, TextComesBackFromEveryKindOfFile) {
  const WString text = W("Gr\u00FC\u00DFe \u03B1\u03B2\u03B3 \u0416\u0443\u043A www.example.org");
  PDFW_SetCompression(&document_, true, false, 0, 0, 0, 0);
  PDFW_SetLinkDetection(&document_, true);
  PDFW_SetInfo(&document_, W("Title"), W("T\u0416"));
  DrawText(kSans, text, 190);
  DrawText(W("/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"), W("\u4E2D\u6587"), 150);
  for (int i = 0; i < 200; ++i) document_.AddPage({9, 9});

  for (const int version : {kPdfwVersion13, kPdfwVersion16}) {
    for (const int key_length : {0, 40, 128}) {
      PDFW_SetVersion(&document_, version);
      PDFW_SetPasswords(&document_, key_length != 0, "user", "");
      PDFW_SetEncryption(&document_, key_length, 0xFFFF);
      SaveAndCheck("user");
      const std::string found = Run("pdftotext -upw user -l 1 a.pdf -");
      EXPECT_EQ(CountOf(found, Str_ToUtf8(text)) + CountOf(found, "中文"), 2u) << found;
      EXPECT_EQ(CountOf(Run("pdffonts -upw user a.pdf"), "yes yes"), 3u);
      EXPECT_EQ(CountOf(Run("pdfinfo -upw user a.pdf"), "TЖ"), 1u);
      EXPECT_EQ(CountOf(Run("pdfinfo -upw user -url a.pdf"), "http://www.example.org"), 1u);
      EXPECT_EQ(folder_.Run("qpdf --check a.pdf 2>&1") == 0, key_length == 0);
    }
  }
}

// The standard takes the open password for a missing owner password: such a file would give every
// reader of it the rights that it withholds.
TEST_F(WriterJudged, NoOwnerPasswordWithholdsTheRightsFromEveryone) {
  for (const int key_length : {40, 128}) {
    for (const std::string user : {"open", ""}) {
      PDFW_SetPasswords(&document_, true, user, "");
      PDFW_SetEncryption(&document_, key_length, kPdfwAllowPrint);
      SaveAndCheck(user);
      const std::string report = Run("qpdf --password=" + user + " --show-encryption a.pdf");
      EXPECT_EQ(CountOf(report, "Supplied password is user password"), 1u) << report;
      EXPECT_EQ(CountOf(report, "Supplied password is owner password"), 0u) << report;
    }
  }
}

TEST_F(WriterJudged, AesFilesOpen) {
  CMemBufStream stream;
  CPdfSerializer out(stream, {PdfEncryptionKind::kAes, 128, 0xFFFFFFFC, "user"}, false);
  out.WriteHeader(kPdfwVersion16);
  out.NewObjectNumber();
  document_.Info().Set(W("Title"), W("sixteen letters!"));
  ASSERT_OK(document_.Info().Write(out));
  ASSERT_OK(page_->Write(out));
  out.BeginObject(CPdfSerializer::kPagesNumber, PdfObjectKind::kDictionary);
  out.PrintLine("/Type /Pages /Count 1 /Kids [%d 0 R]", out.NumberOf(*page_));
  out.EndObject();
  out.BeginObject(CPdfSerializer::kCatalogNumber, PdfObjectKind::kDictionary);
  out.WriteLine("/Type /Catalog /Pages 1 0 R");
  out.EndObject();
  out.WriteEncryptDictionary();
  ASSERT_OK(out.Finish());
  folder_.Write("a.pdf", stream.GetData());
  EXPECT_EQ(CountOf(Run("qpdf --check --password=user a.pdf"), "AESv2"), 3u);
  EXPECT_EQ(CountOf(Run("pdfinfo -upw user a.pdf"), "sixteen letters!"), 1u);
}

TEST_F(WriterJudged, LosslessImagesComeBackExactly) {
  using enum PagePixelType;
  const std::pair<PagePixelType, uint32_t> pictures[] = {
      {kIndexed1, 0}, {kGray8, 9},   {kGray8, 0}, {kIndexed8, 40},
      {kRgb24, 11},   {kRgb24, 200}, {kRgb24, 0}};
  const std::array<uint32_t, 3> methods[] = {
      {kPdfwMethodNone, kPdfwMethodNone, kPdfwMethodNone},
      {kPdfwMethodFlate, kPdfwMethodLzw, kPdfwMethodCcittG3},
      {kPdfwMethodJpx, kPdfwMethodRunLength, kPdfwMethodJbig2},
      {kPdfwMethodFlate, kPdfwMethodAutomatic, kPdfwMethodCcittG4}};
  PDFW_SetVersion(&document_, kPdfwVersion15);
  PDFW_SetPasswords(&document_, true, "", "owner");
  Bytes expected;
  for (const auto [color, indexed, mono] : methods) {
    const bool ascii = mono == kPdfwMethodCcittG4;
    ASSERT_OK(PDFW_SetCompression(&document_, true, ascii, color, 100, indexed, mono));
    for (const auto& [type, colors] : pictures) {
      const uint32_t index = Add(NoisePicture(type, colors));
      for (int i = 0; i < 37 * 23; ++i) {
        const uint32_t pixel = document_.FindImage(index)->GetPixel(i % 37, i / 37);
        expected.insert(expected.end(), {Wrt_Red(pixel), Wrt_Green(pixel), Wrt_Blue(pixel)});
      }
      ASSERT_OK(PDFW_DrawImage(page_, index, 0, 99, 99, 99));
    }
  }
  SaveAndCheck();
  Run("pdfimages -png a.pdf i && for i in i-*.png; do convert $i -depth 8 rgb:- >>all; done");
  const Bytes found = folder_.Read("all");
  ASSERT_EQ(found.size(), expected.size());
  EXPECT_TRUE(found == expected) << "picture "
                                 << (std::ranges::mismatch(found, expected).in1 - found.begin()) /
                                        (37 * 23 * 3);
}

// Pictures whose coded data waited in the spill file come out of a protected file as they went in,
// and two with equal pixels share one XObject.
TEST_F(WriterJudged, SpilledPicturesOfAProtectedFileComeBackExactly) {
  ASSERT_OK(PDFW_SetCompression(&document_, true, false, kPdfwMethodFlate, 100, kPdfwMethodFlate,
                                kPdfwMethodFlate));
  PDFW_SetPasswords(&document_, true, "open", "owner");
  PDFW_SetEncryption(&document_, 128, kPdfwAllowPrint);
  Bytes expected;
  for (const uint32_t seed : {1u, 2u, 1u}) {
    ImagePagePtr picture;
    ASSERT_OK(IQV_CreatePage(600, 400, PagePixelType::kRgb24, 0, &picture));
    ImgRows rows;
    ASSERT_OK(IQV_LockRows(picture.get(), 0, 400, &rows));
    for (int32_t y = 0; y < rows.height; ++y) {
      const Bytes noise = NoiseBytes(rows.row_bytes, seed * 1000 + static_cast<uint32_t>(y));
      std::ranges::copy(noise, rows.Row(y).begin());
      // The page holds blue first.
      for (size_t x = 0; x + 2 < noise.size(); x += 3) {
        expected.insert(expected.end(), {noise[x + 2], noise[x + 1], noise[x]});
      }
    }
    IQV_UnlockRows(picture.get(), &rows);
    ASSERT_OK(PDFW_DrawImage(page_, Add(std::move(picture)), 0, 0, 100, 100));
  }
  SaveAndCheck("open");
  EXPECT_EQ(CountOf(Run("pdfimages -upw open -list a.pdf"), "image     600   400"), 3u);
  Run("pdfimages -upw open -png a.pdf i && for i in i-*.png; do convert $i -depth 8 rgb:- >>all; "
      "done");
  const Bytes found = folder_.Read("all");
  EXPECT_TRUE(found == expected);
  EXPECT_EQ(CountOf(Saved(), "/Subtype /Image"), 2u);
}

// Only black and white become gray samples; any other two colours stay a 1-bit palette, which a
// reader shows in its colours even where an extractor reads 1 bit as black and white.
TEST_F(WriterJudged, TwoColourPicturesKeepTheirColours) {
  using enum PagePixelType;
  struct Picture {
    PagePixelType type;
    uint32_t left, right;  // 0xBBGGRR
    std::string_view color_space;
    bool inverted;
  };
  const Picture pictures[] = {
      {kRgb24, 0x0000FF, 0x00FF00, "[/Indexed /DeviceRGB 1 <FF000000FF00>]", false},
      {kGray8, 0x010101, 0x020202, "[/Indexed /DeviceGray 1 <0102>]", false},
      {kRgb24, 0xFF0000, 0xFF0000, "[/Indexed /DeviceRGB 1 <0000FFFFFFFF>]", false},
      {kRgb24, 0x000000, 0xFFFFFF, "/DeviceGray", false},
      {kGray8, 0xFFFFFF, 0x000000, "/DeviceGray", true},
      {kIndexed1, 0x000000, 0xFFFFFF, "/DeviceGray", true},
  };
  ASSERT_OK(PDFW_SetCompression(&document_, true, false, kPdfwMethodFlate, 100, kPdfwMethodFlate,
                                kPdfwMethodFlate));
  for (size_t i = 0; i < std::size(pictures); ++i) {
    const Picture& picture = pictures[i];
    ASSERT_OK(PDFW_DrawImage(page_, Add(TwoPixels(picture.type, picture.left, picture.right)), 10,
                             30 + 25.0 * i, 40, 20));
  }
  SaveAndCheck();
  const std::string file = Saved();
  size_t at = 0;
  for (size_t i = 0; i < std::size(pictures); ++i) {
    const Picture& picture = pictures[i];
    at = file.find("/Subtype /Image", at + 1);
    const std::string_view entries =
        std::string_view(file).substr(at, file.find("stream", at) - at);
    EXPECT_EQ(CountOf(entries, Str_FormatA("/ColorSpace %s\n", picture.color_space.data())), 1u)
        << i << entries;
    EXPECT_EQ(CountOf(entries, "/Decode [1 0]"), picture.inverted ? 1u : 0u) << i << entries;
    EXPECT_EQ(RenderedColor(1, 20, 180 - 25 * i), picture.left) << i;
    EXPECT_EQ(RenderedColor(1, 40, 180 - 25 * i), picture.right) << i;
  }
}

// The transparent entry of the GIF shares black with the visible first pixel.
TEST_F(WriterJudged, ColoursThatFilesMarkTransparentLetThePageShowThrough) {
  const Bytes gif = ToBytes(
      AsBytes(std::string_view("GIF89a\x02\x00\x01\x00\x91\x00\x00"
                               "\x00\x00\x00\x00\x00\x00\xFF\xFF\xFF\xFF\xFF\xFF"
                               "\x21\xF9\x04\x01\x00\x00\x01\x00"
                               "\x2C\x00\x00\x00\x00\x02\x00\x01\x00\x00\x02\x02\x44\x0A\x00\x3B",
                               49)));
  Run("convert -size 2x1 xc:'#102030' -fill '#405060' -draw 'point 1,0' -transparent '#405060' "
      "PNG24:a.png");
  ImagePagePtr green;
  ASSERT_OK(IQV_CreatePage(1, 1, PagePixelType::kRgb24, 0x00FF00, &green));
  ASSERT_OK(PDFW_DrawImage(page_, Add(std::move(green)), 0, 200, 300, 200));
  for (const auto& [file, top] : {std::pair{gif, 150.0}, {folder_.Read("a.png"), 100.0}}) {
    ImagePagePtr picture;
    ASSERT_OK(IQV_LoadPageFromMemory(file, &picture));
    ASSERT_OK(PDFW_DrawImage(page_, Add(std::move(picture)), 10, top, 40, 20));
  }
  SaveAndCheck();
  EXPECT_EQ(RenderedColor(1, 20, 60), 0x000000u);
  EXPECT_EQ(RenderedColor(1, 40, 60), 0x00FF00u);
  EXPECT_EQ(RenderedColor(1, 20, 110), 0x302010u);
  EXPECT_EQ(RenderedColor(1, 40, 110), 0x00FF00u);
}

TEST_F(WriterJudged, PatternsAndGradientsRender) {
  uint32_t hatch = 0;
  uint32_t tile = 0;
  ImagePagePtr green;
  IQV_CreatePage(20, 20, PagePixelType::kRgb24, 0x00FF00, &green);
  ASSERT_OK(
      document_.CreateHatchPattern(PdfHatchStyle::kHorizontal, {200, 200}, 0, 0xFF0000, &hatch));
  ASSERT_OK(document_.CreateImagePattern(Add(std::move(green)), &tile));
  for (const uint32_t pattern : {hatch, tile}) {
    ASSERT_OK(page_->SetPatternFill(pattern, PdfPaint::kFill, 0));
    const double x = 50 + 100.0 * pattern;
    Cnv_Ellipse(*page_, {x - 45, 195, x + 45, 105});
    page_->Fill(false, false, PdfwFillRule::kNonZero);
  }
  const PdfGradientVertex corners[] = {{0, 100, 0x0000FF}, {300, 0, 0x00FFFF}};
  ASSERT_OK(page_->FillShading(corners, std::array{0u, 1u}, PdfGradientMode::kHorizontalRects));
  SaveAndCheck();
  EXPECT_EQ(RenderedColor(1, 50, 50), 0xFF0000u);
  EXPECT_EQ(RenderedColor(1, 150, 50), 0x00FF00u);
  for (const int y : {105, 195}) EXPECT_NEAR(Wrt_Green(RenderedColor(1, 150, y)), 128, 4);
}

// A picture decoded upright from rows that its file stores turned keeps those rows, which the
// drawing turns back: a tile of it lies as a picture of it on a page does.
TEST_F(WriterJudged, APatternOfATurnedPictureTilesItAsItIsSeen) {
  ImagePagePtr tile;
  ImagePagePtr blue;
  ASSERT_OK(IQV_CreatePage(20, 10, PagePixelType::kRgb24, 0x0000FF, &tile));
  ASSERT_OK(IQV_CreatePage(10, 10, PagePixelType::kRgb24, 0xFF0000, &blue));
  const ImgRect right = {10, 0, 20, 10};
  ASSERT_OK(IQV_BlitPage(tile.get(), &right, blue.get(), 0, 0, ImgBlit::kCopy));
  ASSERT_OK(IQV_SetPageInt(tile.get(), kPropExifOrientation, 6));
  ASSERT_OK(PDFW_SetCompression(&document_, true, false, kPdfwMethodFlate, 100, kPdfwMethodFlate,
                                kPdfwMethodFlate));
  uint32_t pattern = 0;
  ASSERT_OK(document_.CreateImagePattern(Add(std::move(tile)), &pattern));
  ASSERT_OK(page_->SetPatternFill(pattern, PdfPaint::kFill, 0));
  Cnv_Ellipse(*page_, {50, 190, 250, 10});
  page_->Fill(false, false, PdfwFillRule::kNonZero);
  SaveAndCheck();
  EXPECT_NE(Saved().find("/Width 10\n/Height 20"), std::string::npos);
  // Cells of 20 x 10 points from the page's corner, red on their left half and blue on the right.
  for (const int y : {93, 98, 104}) {
    EXPECT_EQ(RenderedColor(1, 144, y), 0x0000FFu) << y;
    EXPECT_EQ(RenderedColor(1, 156, y), 0xFF0000u) << y;
  }
}

TEST_F(WriterJudged, ACancelledSaveHarmsNeitherTheTargetNorTheRetry) {
  DrawText(kSans, W("body"), 190);
  ASSERT_OK(PDFW_AddWatermark(&document_, {.face = WString(kSans), .text = W("MARK")}));
  folder_.Write("a.pdf", AsBytes("earlier"));
  PDFW_SetProgressCallback(&document_, [](ProgressKind, uint32_t done) { return done != 3; });
  EXPECT_CODE(PDFW_SaveToFile(&document_, folder_.File("a.pdf")), kErrWrtCancelled);
  EXPECT_EQ(AsText(folder_.Read("a.pdf")), "earlier");
  EXPECT_EQ(folder_.CountEntries(), 1u);

  PDFW_SetProgressCallback(&document_, nullptr);
  SaveAndCheck();
  EXPECT_EQ(CountOf(AsText(folder_.Read("a.pdf")), "/WM1 Do"), 1u);
  const std::string found = Run("pdftotext a.pdf -");
  EXPECT_EQ(CountOf(found, "body") + CountOf(found, "MARK"), 2u);
}

TEST_F(WriterJudged, WatermarksStandUprightInTheCropBox) {
  Run("convert -size 8x8 xc:red xc:blue -append mark.bmp");
  PDFW_SetCompression(&document_, true, false, 0, 0, 0, 0);
  for (int turn = 0; turn < 5; ++turn) {
    if (turn > 0) page_ = &document_.AddPage({300, 200});
    page_->SetRotation(-90 * turn);
    page_->SetPageBox(PdfwPageBox::kCrop, PdfwRect{20, 170, 260, 10});
    ASSERT_OK(PDFW_EndPage(page_));
  }
  ASSERT_OK(PDFW_AddWatermark(&document_, {.kind = PdfwWatermarkKind::kImage,
                                           .image_path = folder_.File("mark.bmp"),
                                           .image_width = 40,
                                           .image_height = 40,
                                           .alignment = kPdfwAlignUpright,
                                           .offset_x = 10,
                                           .in_front = false,
                                           .page_set = PdfwPageSet::kRanges,
                                           .ranges = {{0, 3}}}));
  EXPECT_OK(PDFW_AddWatermark(&document_, {.face = WString(kSans),
                                           .text = W("Draft"),
                                           .rotation = 45,
                                           .opacity = 128,
                                           .page_set = PdfwPageSet::kLast}));
  SaveAndCheck();
  for (int page = 1; page <= 4; ++page) {
    EXPECT_EQ(RenderedColor(page, 20, 10), 0x0000FFu) << page;
    EXPECT_EQ(RenderedColor(page, 20, 30), 0xFF0000u) << page;
  }
  EXPECT_EQ(RenderedColor(5, 20, 10), 0xFFFFFFu);
}

}  // namespace
