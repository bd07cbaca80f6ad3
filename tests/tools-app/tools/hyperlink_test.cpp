#include <gmock/gmock.h>

#include "base/text/format.h"
#include "base/text/unicode.h"
#include "tests/support/pdf_builder.h"
#include "tests/support/test_util.h"
#include "tools-app/tools/hyperlinks/link_placer.h"
#include "tools-app/tools/hyperlinks/page_text.h"

namespace {

using testing::HasSubstr;

// The document that `file` holds, written into `folder` and ready for its text to be read.
PdfEditDocumentPtr OpenForText(const std::string& file, CTempFolder& folder) {
  PdfEditDocumentPtr document;
  EXPECT_OK(PDFE_CreateDocument(&document));
  EXPECT_OK(PDFE_OpenFile(document.get(), folder.Write("in.pdf", AsBytes(file))));
  EXPECT_OK(PDFE_BeginTextExtraction(document.get()));
  return document;
}

// A turned page in Courier of size 10, whose characters are 6 wide.
class Hyperlinks : public testing::Test {
 protected:
  void SetUp() override {
    const std::string file = BuildOnePagePdf(
        "/Rotate 90/Contents 4 0 R/Annots 5 0 R/Resources<</Font<</F<</Type/Font/Subtype/Type1"
        "/BaseFont/Courier>>>>>>",
        {StreamObject(
             "", "BT /F 10 Tf 10 100 Td (aaab big)Tj 54 0 Td (Cat big)Tj -54 -12 Td ( cat)Tj ET"),
         "[<</Subtype/Link/NM(covered)/Rect[34 106 16 98]>> 6 0 R "
         "<</Subtype/Link/NM(beside)/Rect[33 98 60 106]>>]",
         "<</Subtype/Text/NM(comment)/Rect[16 98 34 106]>>"});
    document_ = OpenForText(file, folder_);
    ASSERT_OK(text_.Read(document_.get(), 0));
  }

  std::string Find(WStringView text, bool case_sensitive) {
    std::string found;
    for (const TextBox& box : text_.Search(text, case_sensitive)) {
      found += Str_FormatA("%.0f-%.0f@%.0f ", box.left, box.right, box.bottom);
    }
    return found;
  }

  CTempFolder folder_;
  PdfEditDocumentPtr document_;
  CPageText text_;
};

TEST_F(Hyperlinks, PhrasesAreFoundAcrossItemsAndLines) {
  EXPECT_EQ(Find(W("aab"), true), "16-34@98 ");
  EXPECT_EQ(Find(W("big Cat"), true), "40-82@98 ");
  EXPECT_EQ(Find(W("BIG CAT"), false), "40-82@98 88-106@98 10-34@86 ");
  EXPECT_EQ(Find(W("a aa"), false), "");
}

TEST_F(Hyperlinks, ANewLinkReplacesOnlyTheLinkThatItCovers) {
  CLinkPlacer placer(document_.get(), 0);
  const TextBox box = text_.Search(W("aab"), true).at(0);
  ASSERT_OK(placer.Place(box, {.hyperlink = W("http://first")}));
  ASSERT_OK(placer.Place(box, {.hyperlink = W("http://a/\u0416")}));
  ASSERT_OK(PDFE_SaveAs(document_.get(), folder_.File("out.pdf")));
  const std::string saved(AsText(folder_.Read("out.pdf")));
  for (const char* kept : {"(comment)", "(beside)", "(http://a/%D0%96)", "[16 98.43 34 106.29]"}) {
    EXPECT_THAT(saved, HasSubstr(kept));
  }
  for (const char* gone : {"(covered)", "first"}) EXPECT_THAT(saved, testing::Not(HasSubstr(gone)));
}

TEST(HyperlinkText, APageReadInPartKeepsTheTextOfTheRest) {
  const std::string file = BuildOnePagePdf(
      "/Contents[4 0 R 5 0 "
      "R]/Resources<</Font<</F<</Type/Font/Subtype/Type1/BaseFont/Courier>>>>>>",
      {StreamObject("/Filter/Potato", "(lost) Tj"),
       StreamObject("", "BT /F 10 Tf 10 100 Td (kept)Tj ET")});
  CTempFolder folder;
  const PdfEditDocumentPtr document = OpenForText(file, folder);
  CPageText text, beyond;
  EXPECT_TRUE(Err_Failed(text.Read(document.get(), 0)));
  EXPECT_EQ(text.Search(W("kept"), true).size(), 1u);
  // A page that is not there has no text, not that of the page read before.
  EXPECT_EQ(beyond.Read(document.get(), 1), kErrEditBadIndex);
  EXPECT_TRUE(beyond.Search(W("kept"), true).empty());
}

// Each character of the column is 20 high and across, and the box of a phrase reaches across it.
TEST(HyperlinkText, APhraseWrittenTopToBottomHasTheBoxOfItsPartOfTheColumn) {
  const std::string file = BuildOnePagePdf(
      "/Contents 4 0 R/Resources<</Font<</V<</Type/Font/Subtype/Type0/BaseFont/M/Encoding"
      "/Identity-V/ToUnicode 5 0 R/DescendantFonts[<</Type/Font/Subtype/CIDFontType2/BaseFont/M"
      "/CIDSystemInfo<</Registry(Adobe)/Ordering(Identity)/Supplement 0>>>>]>>>>>>",
      {StreamObject("", "BT /V 20 Tf 100 500 Td <000100020003>Tj ET"),
       StreamObject("", "1 beginbfrange <0001> <0003> <0061> endbfrange")});
  CTempFolder folder;
  const PdfEditDocumentPtr document = OpenForText(file, folder);
  CPageText text;
  ASSERT_OK(text.Read(document.get(), 0));
  const std::vector<TextBox> boxes = text.Search(W("bc"), true);
  ASSERT_EQ(boxes.size(), 1u);
  const TextBox& box = boxes[0];
  EXPECT_EQ(Str_FormatA("%g %g %g %g", box.left, box.top, box.right, box.bottom), "90 480 110 440");
}

// Text up to the bound gets its box; text past it gets none, and says so.
TEST(HyperlinkText, TextPlacedTooFarFromThePageGetsNoBoxAndIsNamed) {
  const std::string file = BuildOnePagePdf(
      "/Contents 4 0 R/Resources<</Font<</F<</Type/Font/Subtype/Type1/BaseFont/Courier>>>>>>",
      {StreamObject("",
                    "BT /F 10 Tf 10 100 Td (near) Tj 9999000 0 Td (inside) Tj 0 0 Td (both) Tj "
                    "ET BT /F 10 Tf 10 -10000000 Td (gone) Tj 0 0 Td (both) Tj ET")});
  CTempFolder folder;
  const PdfEditDocumentPtr document = OpenForText(file, folder);
  CPageText text;
  ASSERT_OK(text.Read(document.get(), 0));
  const std::tuple<const WChar*, size_t, bool> cases[] = {
      {W("near"), 1, false}, {W("inside"), 1, false}, {W("gone"), 0, true}, {W("both"), 1, true}};
  for (const auto& [sought, boxes, left_out] : cases) {
    bool left_out_far = false;
    EXPECT_EQ(text.Search(sought, true, &left_out_far).size(), boxes) << Str_ToUtf8(sought);
    EXPECT_EQ(left_out_far, left_out) << Str_ToUtf8(sought);
  }
}

}  // namespace
