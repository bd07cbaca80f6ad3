#include "base/text/unicode.h"
#include "tests/pdf/writer/writer_test.h"

namespace {

// Every glyph is half an em wide. ASCII has one-byte codes.
class CEvenFont final : public CFontProgram {
 public:
  const FontInfo& Info() const override { return info_; }
  std::optional<uint8_t> OneByteCode(char32_t character) const override {
    return character >= ' ' && character < 0x7F ? std::optional<uint8_t>(character) : std::nullopt;
  }
  uint16_t CidOfCharacter(char32_t character) const override { return character; }
  uint16_t CidOfGlyph(uint16_t glyph) const override { return glyph; }
  char32_t CharacterOfGlyph(uint16_t glyph) const override { return glyph; }
  int CodeWidth(FontForm, uint16_t) const override { return 500; }
  ErrCode WriteProgram(CFontOutput& output, FontForm, const FontUsage&, bool,
                       int* number) const override {
    return output.WriteFontStream({}, AsBytes("font"), number);
  }

 private:
  FontInfo info_{.name = "Even", .encoding = "WinAnsiEncoding", .ascent = 750, .descent = -250};
};

class WriterText : public WriterTest {
 protected:
  WriterText() {
    page_->SetFont(document_.Fonts().RegisterFont(std::make_shared<CEvenFont>()), 10);
  }

  // The strings shown in a box ten characters wide, joined by "|".
  std::string Lines(WStringView text, PdfwLineBreakMode mode) {
    const size_t start = Content().size();
    TextBoxRecord record{.line_break_mode = mode};
    EXPECT_OK(PDFW_DrawTextInRect(page_, {0, 100, 50, 0}, text, 0, 0, &record));
    const std::string content = Content();
    std::string lines;
    for (size_t at = start; (at = content.find('(', at)) != std::string::npos; ++at) {
      lines += (lines.empty() ? "" : "|") + content.substr(at + 1, content.find(')', at) - at - 1);
    }
    return lines;
  }
};

TEST_F(WriterText, RunsChangeFontAndTwoByteRunsGetTheirWordSpacing) {
  EXPECT_OK(page_->ShowText(PdfwPoint{}, W("   ")));
  page_->SetWordSpacing(2);
  EXPECT_OK(page_->ShowText(PdfwPoint{10, 100}, W("(a) \u0416 \u0417")));
  EXPECT_EQ(Content(),
            "BT\n2 Tw\n/F1 10 Tf\n10 92.5 TD\n(\\(a\\) ) Tj\n"
            "/F2 10 Tf\n22 0 TD\n[<04160020>-200<0417>] TJ\n");
  EXPECT_EQ(CountOf(Saved(), "/W [32 [500]\n1046 [500 500]\n]"), 1u);
}

TEST_F(WriterText, BreaksLines) {
  using enum PdfwLineBreakMode;
  const std::tuple<WStringView, PdfwLineBreakMode, const char*> cases[] = {
      {W("one two three   four"), kParagraph, "one two|three|four"},
      {W("0123456789   a"), kParagraph, "0123456789|a"},
      {W("a 0123456789abc"), kParagraph, "a|0123456789|abc"},
      {W("a\r\nb"), kParagraph, "a|b"},
      {W("a\nb\n\nc"), kJoin, "ab|c"},
      {W("a\r\nb\r\n\r\nc"), kSpace, "a b|c"},
      {W("a \nb\nc"), kSoftAfterSpace, "a b|c"}};
  for (const auto& [text, mode, lines] : cases) EXPECT_EQ(Lines(text, mode), lines);
}

TEST_F(WriterText, ContinuesAnEndlessWordFromBoxToBox) {
  const WString word(200'000, 'x');
  TextBoxRecord record{.line_height = -125};
  size_t start = 0;
  while (PDFW_DrawTextInRect(page_, {0, 105, 50, 0}, word, start, kPdfwTextMeasureOnly, &record) ==
         kOk) {
    ASSERT_EQ(record.consumed, 80u);
    ASSERT_EQ(record.end_y, 5);
    start += record.consumed;
  }
  EXPECT_EQ(start, word.size());
  EXPECT_EQ(Content(), "");
}

TEST_F(WriterText, JustifiesAllButTheLastLine) {
  TextBoxRecord record{.indent = -1};
  EXPECT_OK(PDFW_DrawTextInRect(page_, {0, 100, 50, 0}, W("aa bb cccc d"), 0,
                                kPdfwTextJustify | kPdfwTextBottom, &record));
  EXPECT_EQ(Content(),
            "BT\n20 Tw\n/F1 10 Tf\n5 12.5 TD\n(aa bb) Tj\n0 Tw\n-5 -10 TD\n(cccc d) Tj\n");
}

// A space is 5 points wide: -10 spaces fill the box as 50 points do, and neither indents a line.
TEST_F(WriterText, SaysWhenAnIndentAsWideAsTheBoxIsDropped) {
  const std::tuple<double, bool> cases[] = {{49, false}, {50, true}, {-9, false}, {-10, true}};
  for (const auto& [indent, dropped] : cases) {
    TextBoxRecord record{.indent = indent};
    EXPECT_OK(
        PDFW_DrawTextInRect(page_, {0, 100, 50, 0}, W("a"), 0, kPdfwTextMeasureOnly, &record));
    EXPECT_EQ(record.indent_dropped, dropped) << indent;
  }
}

TEST_F(WriterText, GlyphRunsAdjustOnlyWhatSpacingCannotExplain) {
  const PdfwPoint origins[] = {{0, 9}, {6, 9}, {12, 9}, {18, 9}, {25, 9}, {31, 9}};
  EXPECT_OK(page_->ShowTextRun(W("abcde "), {0, 0, 0, 0}, 7200, origins, 0));
  EXPECT_EQ(Content(), "");
  EXPECT_OK(page_->ShowTextRun(W("abcde "), {}, 7200, origins, 0));
  EXPECT_EQ(Content(), "BT\n1 Tc\n0 9 TD\n/F1 10 Tf\n[(abcd)-100(e)] TJ\n");
}

TEST_F(WriterText, AddressesBecomeLinks) {
  PDFW_SetLinkDetection(&document_, true);
  page_->ConcatMatrix({2, 0, 0, 2});
  EXPECT_OK(page_->ShowText(PdfwPoint{0, 50}, W("\u0416 a@b.cd www.e.fg")));
  const std::string file = Saved();
  EXPECT_EQ(
      CountOf(file, "/Rect [18 80 82 102]\n/Border [0 0 0]\n/A <</S /URI /URI (mailto:a@b.cd)"),
      1u);
  EXPECT_EQ(CountOf(file, "(http://www.e.fg)"), 1u);
}

}  // namespace
