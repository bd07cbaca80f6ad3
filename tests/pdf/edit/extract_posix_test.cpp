#include <regex>

#include "base/error_registry.h"
#include "base/io/file_system.h"
#include "base/text/format.h"
#include "base/text/unicode.h"
#include "imaging/core/iqv_page.h"
#include "pdf/edit/pdfe_extract.h"
#include "pdf/fonts/system_fonts.h"
#include "tests/support/pdf_builder.h"
#include "tests/support/test_util.h"

namespace {

class Extraction : public testing::Test {
 protected:
  // The content is object 4, and `more` follows.
  void Open(std::string_view resources, std::string_view content,
            std::vector<std::string> more = {}, std::string_view page_entries = "") {
    more.insert(more.begin(), StreamObject("", content));
    const std::string file = BuildOnePagePdf(
        Str_FormatA("/Contents 4 0 R/Resources<<%s>>%s", resources, page_entries), more);
    document_.reset();
    ASSERT_OK(PDFE_CreateDocument(&document_));
    ASSERT_OK(PDFE_OpenFile(Document(), folder_.Write("in.pdf", AsBytes(file))));
  }

  std::vector<TextItemRecord> ReadItems(uint32_t flags = 0, ErrCode ends = kWarnEditEndOfContent) {
    EXPECT_OK(PDFE_BeginTextExtraction(Document()));
    EXPECT_CODE(PDFE_ExtractPageText(Document(), 0), ends);
    std::vector<TextItemRecord> items;
    for (TextItemRecord item; PDFE_GetTextItem(Document(), items.size(), &item, flags) == kOk;) {
      items.push_back(item);
    }
    return items;
  }

  std::string Run(const std::string& command) {
    std::string output;
    EXPECT_EQ(folder_.Run(command, &output), 0) << command << output;
    return output;
  }

  CPdfEditDocument* Document() { return document_.get(); }

  CTempFolder folder_;
  PdfEditDocumentPtr document_;
};

constexpr std::string_view kHelvetica =
    "/Font<</H<</Type/Font/Subtype/Type1/BaseFont/Helvetica>>>>";

TEST_F(Extraction, WordsLieWherePopplerFindsThem) {
  const std::string descriptor = "/FontDescriptor<</Type/FontDescriptor/FontName/X/Flags 32>>";
  Open("/Font<</S 5 0 R/D 6 0 R/C 7 0 R/T 9 0 R>>/XObject<</A 11 0 R/B 12 0 R>>",
       "BT /S 10 Tf 20 180 Td [(Wa)120(ve)-3000]TJ (next)Tj 50 Tz /D 12 Tf 0 -20 Td (\\1\\2)Tj "
       "100 Tz /C 10 Tf 0 -20 Td <00010002>Tj /T 10 Tf 20 TL (aa)' ET 1 0 0 1 5 0 cm /A Do",
       {"<</Type/Font/Subtype/Type1/BaseFont/Times-Roman>>",
        "<</Type/Font/Subtype/Type1/BaseFont/X/FirstChar 1/LastChar 2/Widths[500.5 722.25]"
        "/Encoding<</Differences[1/eacute/uni0416]>>" +
            descriptor + ">>",
        "<</Type/Font/Subtype/Type0/BaseFont/X/Encoding/Identity-H/ToUnicode 8 0 R/DescendantFonts"
        "[<</Type/Font/Subtype/CIDFontType2/BaseFont/X/W[1[900.5]2 2 300]/CIDSystemInfo<</Registry"
        "(Adobe)/Ordering(Identity)/Supplement 0>>" +
            descriptor + ">>]>>",
        StreamObject("",
                     "1 beginbfchar <0001> <00660069> endbfchar "
                     "1 beginbfrange <0002> <0003> <0074> endbfrange"),
        "<</Type/Font/Subtype/Type3/FontMatrix[.01 0 0 .01 0 0]/FontBBox[0 0 80 80]/FirstChar 97"
        "/LastChar 97/Widths[60]/CharProcs<</a 10 0 R>>/Encoding<</Differences[97/a]>>>>",
        StreamObject("", "60 0 d0"),
        StreamObject("/Subtype/Form/BBox[0 0 200 200]/Matrix[2 0 0 2 0 0]", "/B Do"),
        StreamObject("/Subtype/Form/BBox[0 0 200 200]", "BT /S 6 Tf 10 20 Td (form)Tj ET")});

  const std::string boxes = Run("pdftotext -q -raw -bbox in.pdf -");
  const std::regex word(R"re(xMin="([\d.]+)".*xMax="([\d.]+)"[^>]*>([^<]+)<)re");
  std::map<std::string, std::pair<double, double>> expected;
  for (std::sregex_iterator match(boxes.begin(), boxes.end(), word), end; match != end; ++match) {
    expected[(*match)[3]] = {std::stod((*match)[1]), std::stod((*match)[2])};
  }
  const auto items = ReadItems();
  ASSERT_EQ(items.size(), 6u);
  for (const TextItemRecord& item : items) {
    const std::string text = Str_ToUtf8(item.text);
    ASSERT_TRUE(expected.contains(text)) << text << boxes;
    EXPECT_NEAR(item.matrix[4], expected[text].first, 0.01) << text;
    EXPECT_NEAR(item.matrix[4] + item.matrix[0] * item.positions.back(), expected[text].second,
                0.01);
  }
}

TEST_F(Extraction, ItemsCarryStyleRiseAndRotation) {
  Open(kHelvetica, "1 0 .5 rg 1 0 g BT /H 10 Tf 9 Tr 2 0 0 2 10 20 Tm 3 Ts 5 Tw (A B)Tj ET", {},
       "/Rotate 90");
  const TextItemRecord item = ReadItems().at(0);
  EXPECT_EQ(item.fill_color, 0x7F00FFu);
  EXPECT_EQ(item.rendering_mode, 0);
  EXPECT_NEAR(item.positions[2], 6.67 + 2.78 + 5, 1e-6);
  EXPECT_EQ(item.matrix, (PlacementMatrix{0, -2, 2, 0, 26, 190}));
  EXPECT_EQ(ReadItems(kTextItemNoRotation | kTextItemNoRise).at(0).matrix,
            (PlacementMatrix{2, 0, 0, 2, 10, 20}));
  ASSERT_OK(PDFE_EndTextExtraction(Document()));
  EXPECT_CODE(PDFE_ExtractPageText(Document(), 0), kErrEditCallSequence);
}

// An item's glyphs advance by its own size and spacing, whichever items were read before it, here
// or on another page: 'a' is 556 thousandths wide.
TEST_F(Extraction, EachItemAdvancesByItsOwnStyleOnEveryPage) {
  const std::string page = "<</Type/Page/Parent 2 0 R/MediaBox[0 0 200 200]/Resources<<" +
                           std::string(kHelvetica) + ">>/Contents %d 0 R>>";
  const std::string file =
      BuildPdf({"<</Type/Catalog/Pages 2 0 R>>", "<</Type/Pages/Count 2/Kids[3 0 R 4 0 R]>>",
                Str_FormatA(page, 5), Str_FormatA(page, 6),
                StreamObject("", "BT /H 10 Tf (aa)Tj 5 Tc (aa)Tj /H 20 Tf (aa)Tj 0 Tc (aa)Tj ET"),
                StreamObject("", "BT /H 20 Tf 1 Tc (aa)Tj ET")});
  ASSERT_OK(PDFE_CreateDocument(&document_));
  ASSERT_OK(PDFE_OpenFile(Document(), folder_.Write("in.pdf", AsBytes(file))));
  ASSERT_OK(PDFE_BeginTextExtraction(Document()));
  const auto end_of = [&](uint32_t index) {
    TextItemRecord item;
    EXPECT_OK(PDFE_GetTextItem(Document(), index, &item, 0));
    return item.positions.empty() ? -1 : item.positions.back();
  };
  EXPECT_CODE(PDFE_ExtractPageText(Document(), 0), kWarnEditEndOfContent);
  const double ends[] = {11.12, 21.12, 32.24, 22.24};
  for (const uint32_t index : {3u, 1u, 2u, 3u, 0u}) EXPECT_NEAR(end_of(index), ends[index], 1e-9);
  EXPECT_CODE(PDFE_ExtractPageText(Document(), 1), kWarnEditEndOfContent);
  EXPECT_NEAR(end_of(0), 24.24, 1e-9);
}

// Asked for their text alone, items give what whole ones do, a span's own text among them; asked
// for their matrix alone, the matrix.
TEST_F(Extraction, TextOnlyItemsGiveTheTextAndMatrixOfWholeOnes) {
  Open(kHelvetica,
       "BT /H 10 Tf 10 20 Td /Span<</ActualText(fi)>>BDC (x)Tj (y)Tj EMC 3 Ts (A B)Tj ET", {},
       "/Rotate 90");
  const std::vector<TextItemRecord> whole = ReadItems();
  const std::vector<TextItemRecord> text_only = ReadItems(kTextItemTextOnly);
  const std::vector<TextItemRecord> matrix_only = ReadItems(kTextItemMatrixOnly);
  ASSERT_EQ(whole.size(), 3u);
  ASSERT_EQ(text_only.size(), whole.size());
  ASSERT_EQ(matrix_only.size(), whole.size());
  for (size_t i = 0; i < whole.size(); ++i) {
    EXPECT_EQ(text_only[i].text, whole[i].text) << i;
    EXPECT_EQ(text_only[i].matrix, whole[i].matrix) << i;
    EXPECT_TRUE(text_only[i].positions.empty() && text_only[i].adjustments.empty()) << i;
    EXPECT_EQ(matrix_only[i].matrix, whole[i].matrix) << i;
    EXPECT_TRUE(matrix_only[i].text.empty() && matrix_only[i].positions.empty()) << i;
  }
  EXPECT_EQ(whole[0].text, W("fi"));
}
// The second item goes on below the first; a TJ number moves vertical text down, and is given as
// one that moves back along the turned baseline.
TEST_F(Extraction, VerticalTextAdvancesDownItsColumn) {
  Open("/Font<</V 5 0 R>>", "BT /V 20 Tf 100 500 Td 2 Tc <00010002>Tj [<0001>500<0002>]TJ ET",
       {"<</Type/Font/Subtype/Type0/BaseFont/M/Encoding/Identity-V/DescendantFonts[<</Type/Font"
        "/Subtype/CIDFontType2/BaseFont/M/DW2[880 -1000]/W2[1[-1200 500 880]]/CIDSystemInfo"
        "<</Registry(Adobe)/Ordering(Identity)/Supplement 0>>/FontDescriptor<</Type"
        "/FontDescriptor/FontName/M/Flags 4/Ascent 880/Descent -120>>>>]>>"});
  const std::vector<TextItemRecord> items = ReadItems();
  ASSERT_EQ(items.size(), 2u);
  EXPECT_TRUE(items[0].vertical);
  EXPECT_EQ(items[0].positions, (std::vector<double>{0, 22, 40}));
  EXPECT_EQ(items[0].matrix, (PlacementMatrix{0, -1, 1, 0, 92.4, 500}));
  EXPECT_EQ(items[1].positions, (std::vector<double>{0, 32, 50}));
  EXPECT_EQ(items[1].adjustments, (std::vector<double>{0, -500}));
  EXPECT_EQ(items[1].matrix, (PlacementMatrix{0, -1, 1, 0, 92.4, 460}));
}

TEST_F(Extraction, GoesOnBehindErrorsAndEndsInFormsThatDrawEachOther) {
  Open(kHelvetica, "BT /H 9 Tf <<1 2>> (a)Tj <<3 4>> ] (b)Tj ET BI /W 1 ID (x)Tj EI BT (c)Tj ET");
  EXPECT_EQ(ReadItems().size(), 3u);

  std::vector<std::string> forms;
  for (int number = 5; number < 25; ++number) {
    forms.push_back(StreamObject(
        Str_FormatA("/Subtype/Form/Resources<</XObject<</N %d 0 R/F 5 0 R>>>>", number + 1),
        std::string(400, ' ') + "/F Do /N Do /N Do /N Do /N Do /N Do"));
  }
  Open("/XObject<</N 5 0 R>>", "/N Do", forms);
  EXPECT_TRUE(ReadItems(0, kWarnEditLeftOut).empty());
}

// What annotations show comes after the page's text, where their appearances lie over the page,
// in fonts that only the appearances name; a hidden annotation, and one beside the page, show none.
// Without them, the page's text alone.
TEST_F(Extraction, TheTextOfAnnotationsFollowsThatOfThePage) {
  const std::string field = StreamObject(
      "/BBox[0 0 100 20]/Resources<</Font<</Z<</Type/Font/Subtype/Type1/BaseFont/Courier>>>>>>",
      "BT /Z 10 Tf 2 5 Td (field)Tj ET");
  Open(kHelvetica, "BT /H 10 Tf 10 10 Td (page)Tj ET",
       {field, StreamObject("/BBox[0 0 10 10]", "BT /H 10 Tf (on)Tj ET")},
       "/Annots[<</Subtype/Widget/Rect[300 140 100 100]/AP<</N 5 0 R>>>>"
       "<</Subtype/Widget/F 2/Rect[0 0 100 20]/AP<</N 5 0 R>>>>"
       "<</Subtype/Widget/Rect[900 0 1000 20]/AP<</N 5 0 R>>>>"
       "<</Subtype/Widget/Rect[0 0 10 10]/AS/On/AP<</N<</On 6 0 R/Off 5 0 R>>>>>>]");
  const auto items = ReadItems();
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].text, W("page"));
  EXPECT_EQ(items[1].text, W("field"));
  EXPECT_EQ(items[1].matrix, (PlacementMatrix{2, 0, 0, 2, 104, 110}));
  EXPECT_NEAR(items[1].positions.back(), 30, 1e-9);
  EXPECT_EQ(items[2].text, W("on"));

  ASSERT_OK(PDFE_BeginTextExtraction(Document()));
  EXPECT_CODE(PDFE_ExtractPageText(Document(), 0, kPageTextContentOnly), kWarnEditEndOfContent);
  uint32_t count = 0;
  ASSERT_OK(PDFE_GetTextItemCount(Document(), &count));
  EXPECT_EQ(count, 1u);
}

TEST_F(Extraction, ImagesEqualPopplers) {
  const std::string tint = "<</FunctionType 2/Domain[0 1]/N 1/C0[1 1 1]/C1[0 .5 1]>>";
  const std::tuple<std::string, int, int> cases[] = {
      {"/ColorSpace/DeviceGray/BitsPerComponent 4/Decode[1 0]", 4, 1},
      {"/ColorSpace/DeviceGray/BitsPerComponent 1", 1, 0},
      {"/ColorSpace/DeviceRGB/BitsPerComponent 8", 24, 0},
      {"/ColorSpace[/Indexed/DeviceRGB 3<FF0000 00FF00 0000FF 102030>]/BitsPerComponent 2", 2, 0},
      {"/ColorSpace[/Separation/Spot/DeviceRGB" + tint + "]/BitsPerComponent 8", 8, 2},
      {"/ColorSpace[/DeviceN[/Spot]/DeviceRGB" + tint + "]/BitsPerComponent 8", 8, 2}};
  for (const auto& [entries, bits, tolerance] : cases) {
    SCOPED_TRACE(entries);
    Open("/XObject<</I 5 0 R>>", "8 0 0 4 0 0 cm /I Do",
         {StreamObject("/Subtype/Image/Width 8/Height 4" + entries, NoiseBytes(4 * bits))});
    Run("pdfimages -png in.pdf p && convert p-000.png -depth 8 rgb:expected");
    const Bytes expected = folder_.Read("expected");
    ImagePagePtr image;
    ASSERT_OK(PDFE_GetImage(Document(), 0, &image));
    for (int i = 0; i < 8 * 4 * 3; ++i) {
      uint32_t color = 0;
      ASSERT_OK(IQV_GetPixel(image.get(), i / 3 % 8, i / 3 / 8, &color));
      ASSERT_NEAR(color >> i % 3 * 8 & 0xFF, expected.at(i), tolerance) << i;
    }
  }
}

TEST_F(Extraction, PlacementsPassThroughFormsAndDamageIsReported) {
  const std::string gray = "/Subtype/Image/ColorSpace/DeviceGray/BitsPerComponent 8";
  Open("/XObject<</F 5 0 R/I 6 0 R/J 7 0 R>>", "q 1 0 0 1 100 50 cm /F Do Q /J Do /I Do",
       {StreamObject("/Subtype/Form/Matrix[2 0 0 2 0 0]", "10 0 0 5 1 1 cm /I Do /F Do"),
        StreamObject(gray + "/Width 2/Height 2", "ab"),
        StreamObject(gray + "/Width 4294967297/Height 4294967297", "ab")});
  uint32_t count = 0;
  ASSERT_OK(PDFE_GetPageImageCount(Document(), 0, &count));
  EXPECT_EQ(count, 3u);
  int32_t id = -1;
  PlacementMatrix matrix;
  ASSERT_OK(PDFE_GetPageImage(Document(), 0, 0, &id, &matrix));
  EXPECT_EQ(matrix, (PlacementMatrix{20, 0, 0, 10, 102, 52}));

  ImagePagePtr image;
  ASSERT_CODE(PDFE_GetImage(Document(), id, &image), kWarnEditPartialImage);
  uint32_t color = 0;
  ASSERT_OK(IQV_GetPixel(image.get(), 0, 1, &color));
  EXPECT_EQ(color, 0xFFFFFFu);
  EXPECT_CODE(PDFE_GetImage(Document(), id + 1, &image), kErrEditImageTooLarge);
  EXPECT_CODE(PDFE_GetPageImage(Document(), 0, 3, &id, &matrix), kErrEditImageNumber);

  Open("", "q Q");
  EXPECT_CODE(PDFE_GetPageImageCount(Document(), 0, &count), kWarnEditNoImages);
  EXPECT_OK(PDFE_GetPageImageCount(Document(), 0, &count));
}

// The matrices where pdftoppm draws each picture: that of an annotation's appearance fits the
// form's box, as its matrix turns it, into the rectangle; a Type3 glyph's follows the text by the
// widths and spacings; the cells of a tiling pattern start from the page's space, whatever the
// matrix at the fill, and are repeats after the first; a pattern that paints text covers the box of
// its glyphs or a mask.
TEST_F(Extraction, PicturesOfAnnotationsGlyphsAndPatternsLieWhereThePageShowsThem) {
  const std::string picture =
      StreamObject("/Subtype/Image/ColorSpace/DeviceGray/BitsPerComponent 8/Width 1/Height 1", "a");
  std::string widths = "0.5";
  for (int code = 33; code <= 97; ++code) widths += code == 97 ? " 1" : " 0";
  struct Case {
    std::string_view name;
    std::string resources;
    std::string content;
    std::string holder;  // object 6
    std::string page_entries;
    std::vector<PlacementMatrix> placed;
    std::vector<bool> repeats;
    std::string glyph = "1 0 d0 /I Do";  // object 7
  };
  const std::string type3 =
      "<</Type/Font/Subtype/Type3/FontBBox[0 0 1 1]/FontMatrix[1 0 0 1 0 0]/FirstChar 32"
      "/LastChar 97/Widths[" +
      widths +
      "]/Encoding<</Differences[97/a]>>/CharProcs<</a 7 0 R>>"
      "/Resources<</XObject<</I 5 0 R/M 8 0 R>>>>>>";
  const std::string pattern = StreamObject(
      "/PatternType 1/PaintType 1/TilingType 1/BBox[0 0 20 20]/XStep 20/YStep 20"
      "/Matrix[-2 0 0 2 0 0]/Resources<</XObject<</I 5 0 R>>>>",
      "20 0 0 20 0 0 cm /I Do");
  const Case cases[] = {
      {"annotations after the content, a hidden one left out",
       "/XObject<</I 5 0 R>>",
       "10 0 0 10 0 0 cm /I Do",
       StreamObject("/BBox[0 0 1 1]/Matrix[0 1 -1 0 0 0]/Resources<</XObject<</I 5 0 R>>>>",
                    "/I Do"),
       "/Annots[<</Subtype/Stamp/Rect[180 60 100 20]/AP<</N 6 0 R>>>>"
       "<</Subtype/Stamp/F 2/Rect[0 0 9 9]/AP<</N 6 0 R>>>>"
       "<</Subtype/Widget/Rect[0 0 9 9]/AS/Off/AP<</N<</On 6 0 R>>>>>>]",
       {{10, 0, 0, 10, 0, 0}, {0, 40, -80, 0, 180, 20}},
       {false, false}},
      {"Type3 glyphs",
       "/Font<</F 6 0 R>>",
       "BT /F 40 Tf 10 Tc 5 Tw 1 0 0 -1 100 140 Tm (a a) Tj [-250 (a)] TJ ET",
       type3,
       "",
       {{40, 0, 0, -40, 100, 140}, {40, 0, 0, -40, 185, 140}, {40, 0, 0, -40, 245, 140}},
       {false, false, false}},
      {"cells of a tiling pattern",
       "/Pattern<</P 6 0 R>>",
       "q 2 0 0 2 0 0 cm /Pattern cs /P scn 20 20 40 20 re f Q",
       pattern,
       "",
       {{-40, 0, 0, 40, 120, 40}, {-40, 0, 0, 40, 80, 40}},
       {false, true}},
      {"cells of a tiling pattern that paints text",
       "/Pattern<</P 6 0 R>>/Font<</H<</Type/Font/Subtype/Type1/BaseFont/Helvetica>>>>",
       "/Pattern cs /P scn BT /H 20 Tf 90 30 Td (ab) Tj ET",
       pattern,
       "",
       {{-40, 0, 0, 40, 120, 0}, {-40, 0, 0, 40, 120, 40}},
       {false, true}},
      {"cells of a tiling pattern that paints a mask",
       "/Pattern<</P 6 0 R>>/XObject<</M 8 0 R>>",
       "/Pattern cs /P scn 40 0 0 40 80 40 cm /M Do",
       pattern,
       "",
       {{40, 0, 0, 40, 80, 40}, {-40, 0, 0, 40, 120, 40}},
       {false, false}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    Open(test.resources, test.content,
         {picture, test.holder, StreamObject("", test.glyph),
          StreamObject("/Subtype/Image/ImageMask true/Width 1/Height 1", "\x80")},
         test.page_entries);
    uint32_t count = 0;
    ASSERT_OK(PDFE_GetPageImageCount(Document(), 0, &count));
    std::vector<PlacementMatrix> placed(count);
    std::vector<bool> repeats;
    for (uint32_t i = 0; i < count; ++i) {
      int32_t id = -1;
      bool is_repeat = false;
      ASSERT_OK(PDFE_GetPageImage(Document(), 0, i, &id, &placed[i], &is_repeat));
      repeats.push_back(is_repeat);
    }
    EXPECT_EQ(placed, test.placed);
    EXPECT_EQ(repeats, test.repeats);
  }
}

// A glyph that takes its colour from the text draws its shape, as a font of bitmaps draws its
// letters, and no picture of the page: the page holds none, neither as objects nor inline. A page
// that draws pictures only inline elsewhere is named.
TEST_F(Extraction, TheBitmapsOfGlyphsAreNoPicturesOfThePage) {
  const std::string_view inline_mask = "BI /W 1 /H 1 /BPC 1 /IM true ID \x80 EI";
  const std::string_view inline_gray = "BI /W 1 /H 1 /BPC 8 /CS /G ID a EI";
  struct Case {
    std::string_view name;
    std::string content;
    std::string glyph;  // object 6
    ErrCode said;
  };
  const Case cases[] = {
      {"inline in the content", Str_FormatA("q 9 0 0 9 0 0 cm %s Q", inline_gray), "",
       kWarnEditInlinePicturesOnly},
      {"an inline mask in the content", Str_FormatA("q 9 0 0 9 0 0 cm %s Q", inline_mask), "",
       kWarnEditInlinePicturesOnly},
      {"inline in a glyph that has colours of its own", "BT /F 40 Tf (a) Tj ET",
       Str_FormatA("1 0 d0 %s", inline_gray), kWarnEditInlinePicturesOnly},
      {"the inline bitmap of a glyph", "BT /F 40 Tf (a) Tj ET",
       Str_FormatA("1 0 0 0 1 1 d1 %s", inline_mask), kWarnEditNoImages},
      {"a mask and a picture drawn by a glyph", "BT /F 40 Tf (aa) Tj ET",
       "1 0 0 0 1 1 d1 /M Do /I Do", kWarnEditNoImages},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    Open("/Font<</F 5 0 R>>", test.content,
         {"<</Type/Font/Subtype/Type3/FontBBox[0 0 1 1]/FontMatrix[1 0 0 1 0 0]/FirstChar 97"
          "/LastChar 97/Widths[1]/Encoding<</Differences[97/a]>>/CharProcs<</a 6 0 R>>"
          "/Resources<</XObject<</M 7 0 R/I 8 0 R>>>>>>",
          StreamObject("", test.glyph),
          StreamObject("/Subtype/Image/ImageMask true/Width 1/Height 1", "\x80"),
          StreamObject("/Subtype/Image/ColorSpace/DeviceGray/BitsPerComponent 8/Width 1/Height 1",
                       "a")});
    uint32_t count = 0;
    EXPECT_CODE(PDFE_GetPageImageCount(Document(), 0, &count), test.said);
    EXPECT_EQ(count, 0u);
  }
}

TEST_F(Extraction, APageThatDrawsMorePicturesThanAreKeptSaysSo) {
  std::string content;
  for (int i = 0; i <= 100000; ++i) content += "/I Do\n";
  Open("/XObject<</I 5 0 R>>", content,
       {StreamObject("/Subtype/Image/ColorSpace/DeviceGray/BitsPerComponent 8/Width 1/Height 1",
                     "a")});
  uint32_t count = 0;
  EXPECT_CODE(PDFE_GetPageImageCount(Document(), 0, &count), kWarnEditLeftOut);
  EXPECT_EQ(count, 100000u);
  EXPECT_EQ(Err_GetSubject(kWarnEditLeftOut),
            "it draws pictures more than 100000 times, and the drawings after that are left out");
}

// A fine pattern repeats its cells past any count, and the repeats, which are no pictures of their
// own, end without a word and leave the picture drawn after them in.
TEST_F(Extraction, TheRepeatsOfAFinePatternLeaveNoPictureOut) {
  Open("/Pattern<</P 6 0 R>>/XObject<</I 5 0 R>>",
       "/Pattern cs /P scn 0 0 400 400 re f 10 0 0 10 0 0 cm /I Do",
       {StreamObject("/Subtype/Image/ColorSpace/DeviceGray/BitsPerComponent 8/Width 1/Height 1",
                     "a"),
        StreamObject("/PatternType 1/PaintType 1/TilingType 1/BBox[0 0 1 1]/XStep 0.5/YStep 0.5"
                     "/Resources<</XObject<</I 5 0 R>>>>",
                     "/I Do")});
  uint32_t count = 0;
  ASSERT_OK(PDFE_GetPageImageCount(Document(), 0, &count));
  ASSERT_EQ(count, 100002u);
  int32_t id = -1;
  PlacementMatrix placed{};
  bool is_repeat = true;
  ASSERT_OK(PDFE_GetPageImage(Document(), 0, count - 1, &id, &placed, &is_repeat));
  EXPECT_FALSE(is_repeat);
  EXPECT_EQ(placed, (PlacementMatrix{10, 0, 0, 10, 0, 0}));
}

TEST_F(Extraction, AThumbnailComesBackScaled) {
  Open("", "");
  ImagePagePtr image;
  EXPECT_CODE(PDFE_GetThumbnail(Document(), 0, &image), kWarnEditNoThumbnail);
  ASSERT_OK(IQV_CreatePage(400, 200, PagePixelType::kRgb24, 0x0000FF, &image));
  ASSERT_OK(PDFE_SetThumbnail(Document(), 0, image.get(), ThumbnailSizing::kLikeImage));
  ASSERT_OK(PDFE_GetThumbnail(Document(), 0, &image));
  int32_t width = 0;
  int32_t height = 0;
  uint32_t color = 0;
  ASSERT_OK(IQV_GetPageSize(image.get(), &width, &height));
  ASSERT_OK(IQV_GetPixel(image.get(), 5, 5, &color));
  EXPECT_EQ(std::pair(width, height), std::pair(105, 53));
  EXPECT_EQ(color & 0xF0F0F0, 0x0000F0u);
}

// Makes the simple and the composite font of one subset, as five objects.
class CSubsetObjects final : CFontOutput {
 public:
  // Returns the operators that show the text in both fonts, which are named by their numbers.
  std::string Add(std::string_view style, std::string_view text) {
    std::shared_ptr<const CFontProgram> program;
    EXPECT_OK(Font_OpenSystemFont(
        {Str_Format(W("/usr/share/fonts/truetype/liberation/LiberationSerif-%s.ttf"), style)},
        &program));
    FontUsage usage;
    std::string widths, cid_widths, cids, mappings;
    for (char c = 'a'; c <= 'z'; ++c) {
      const bool used = text.find(c) != text.npos;
      widths += used ? "500 " : "0 ";
      if (!used) continue;
      const uint16_t cid = program->CidOfCharacter(c);
      usage.one_byte[c] = usage.two_byte[cid] = c;
      cid_widths += Str_FormatA("%d[500]", cid);
      cids += Str_FormatA("%04X", cid);
      mappings += Str_FormatA("1 beginbfchar <%04X> <%04X> endbfchar\n", cid, c);
    }
    const size_t n = 5 + objects.size();
    EXPECT_OK(program->WriteProgram(*this, FontForm::kOneByte, usage, true, nullptr));
    objects.push_back(Str_FormatA(
        "<</Type/FontDescriptor/FontName/AAA%03d+Serif/Flags 32/FontFile2 %d 0 R>>", n, n));
    objects.push_back(StreamObject("", mappings));
    objects.push_back(Str_FormatA(
        "<</Type/Font/Subtype/TrueType/BaseFont/Serif/Encoding/WinAnsiEncoding/FirstChar 97"
        "/LastChar 122/Widths[%s]/FontDescriptor %d 0 R>>",
        widths, n + 1));
    objects.push_back(Str_FormatA(
        "<</Type/Font/Subtype/Type0/BaseFont/Serif/Encoding/Identity-H/ToUnicode %d 0 R"
        "/DescendantFonts[<</Type/Font/Subtype/CIDFontType2/BaseFont/Serif/CIDSystemInfo<</Registry"
        "(Adobe)/Ordering(Identity)/Supplement 0>>/W[%s]/FontDescriptor %d 0 R>>]>>",
        n + 2, cid_widths, n + 1));
    names += Str_FormatA("/%d %d 0 R/%d %d 0 R", n + 3, n + 3, n + 4, n + 4);
    return Str_FormatA("/%d 18 Tf (%s)' /%d 18 Tf <%s>' ", n + 3, text, n + 4, cids);
  }

  std::vector<std::string> objects;
  std::string names;

 private:
  ErrCode WriteFontStream(std::string_view entries, ByteSpan data, int*) override {
    objects.push_back(StreamObject(entries, data));
    return kOk;
  }
};

TEST_F(Extraction, SubsetsThatAgreeBecomeOneFont) {
  CSubsetObjects subsets;
  std::string content = "BT 20 TL 10 190 Td ";
  content += subsets.Add("Regular", "abc");
  content += subsets.Add("Regular", "cde");
  content += subsets.Add("Bold", "acz");
  content += subsets.Add("Regular", "exyz");
  Open("/Font<<" + subsets.names + ">>", content + "ET", subsets.objects);
  ASSERT_OK(PDFE_OptimizeFonts(Document()));
  ASSERT_OK(PDFE_SaveAs(Document(), folder_.File("out.pdf")));

  EXPECT_EQ(Run("qpdf --check out.pdf >log && grep -ac /Length1 out.pdf"), "2\n");
  EXPECT_EQ(Run("pdffonts out.pdf | grep -c TrueType"), "4\n");
  EXPECT_EQ(Run("pdftotext out.pdf -"), Run("pdftotext in.pdf -"));
  EXPECT_EQ(Run("pdftoppm -gray out.pdf | md5sum"), Run("pdftoppm -gray in.pdf | md5sum"));
}

}  // namespace
