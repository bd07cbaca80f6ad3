#include <gmock/gmock.h>

#include <functional>

#include "base/io/mem_buf_stream.h"
#include "base/text/string_util.h"
#include "base/text/unicode.h"
#include "tests/support/test_util.h"
#include "tools-app/model/text/code_page_names.h"
#include "tools-app/tools/pipeline/output_namer.h"
#include "tools-app/tools/text_export/layout/accents.h"
#include "tools-app/tools/text_export/layout/shown_order.h"
#include "tools-app/tools/text_export/output/plain_text_writer.h"
#include "tools-app/tools/text_export/output/rtf_writer.h"
#include "tools-app/tools/text_export/page_converter.h"

namespace {

using testing::HasSubstr;

// A page on which every character is half as wide as its size, and every mark has no width.
struct CMadeUpPage : CTextLayout {
  explicit CMadeUpPage(WordSpaceMode mode = WordSpaceMode::kSingle)
      : CTextLayout({0, 800, 600, 0}, mode) {}

  void Put(double x, double y, WStringView text, double size = 10, bool turned = false) {
    TextItemRecord item{.text = WString(text), .font_size = size};
    item.matrix = turned ? PlacementMatrix{0, 1, -1, 0, x, y} : PlacementMatrix{1, 0, 0, 1, x, y};
    item.adjustments.resize(text.size());
    item.positions.push_back(0);
    for (const WChar c : text)
      item.positions.push_back(item.positions.back() + (Tool_IsMark(c) ? 0 : size / 2));
    Tool_AddWords(item, 0.8, FindOrAddStyle({.size = size}), this);
  }

  // Glyphs half as wide as their size, each standing for one or more units of text, as a page's
  // text is taken in.
  void PutGlyphs(double x, double y, std::initializer_list<WStringView> glyphs) {
    TextItemRecord item{.font_size = 10};
    item.matrix = {1, 0, 0, 1, x, y};
    double at = 0;
    for (const WStringView glyph : glyphs) {
      for (size_t i = 0; i < glyph.size(); ++i) {
        item.text.push_back(glyph[i]);
        item.positions.push_back(at + 5.0 * static_cast<double>(i) / glyph.size());
        item.starts_glyph.push_back(i == 0);
      }
      at += 5;
    }
    item.positions.push_back(at);
    item.adjustments.resize(item.text.size());
    Tool_ShowLettersOfGlyphs(item.text, item.starts_glyph);
    Tool_AddWords(item, 0.8, FindOrAddStyle({.size = 10}), this);
  }

  // A string of characters of the given widths, in thousandths of the size 10, each after its TJ
  // number, read as a page is.
  struct Kerned {
    WChar c;
    double width;
    double tj = 0;
  };
  void PutKerned(double x, double y, std::initializer_list<Kerned> units) {
    TextItemRecord item{.font_size = 10};
    item.matrix = {1, 0, 0, 1, x, y};
    double at = 0;
    for (const Kerned& unit : units) {
      at -= unit.tj / 100;
      item.text.push_back(unit.c);
      item.positions.push_back(at);
      item.adjustments.push_back(unit.tj);
      at += unit.width / 100;
    }
    item.positions.push_back(at);
    Tool_PutAccentsOnLetters(&item);
    Tool_AddWords(item, 0.8, FindOrAddStyle({.size = 10}), this);
  }

  std::string PlainText() {
    Analyse(false);
    return Str_ToUtf8(Tool_FormatPlainText(*this));
  }

  std::string Rtf() {
    Analyse(true);
    const CTempFolder folder;
    const CCodePageNames code_pages(1252);
    CRtfWriter writer(code_pages);
    EXPECT_OK(writer.Begin(folder.File("out"), FileDisposition::kCreateNew));
    EXPECT_OK(writer.WritePage(*this));
    EXPECT_OK(writer.Finish());
    return std::string(AsText(folder.Read("out")));
  }
};

// A page made up by `put`, and its plain text, which a blank line ends.
struct PageCase {
  const char* name;
  std::function<void(CMadeUpPage*)> put;
  std::string expected;
};

void ExpectPlainTexts(const std::vector<PageCase>& cases,
                      std::initializer_list<WordSpaceMode> modes = {WordSpaceMode::kSingle}) {
  for (const PageCase& test : cases) {
    for (const WordSpaceMode mode : modes) {
      CMadeUpPage page(mode);
      test.put(&page);
      EXPECT_EQ(page.PlainText(), test.expected + "\r\n\r\n")
          << test.name << " " << static_cast<int>(mode);
    }
  }
}

// Every mode keeps words apart; only the proportional one measures a gap out in spaces.
TEST(TextLayout, GapsBecomeSpacesByTheMode) {
  const std::pair<WordSpaceMode, const char*> cases[] = {{WordSpaceMode::kNone, "ab c d"},
                                                         {WordSpaceMode::kSingle, "ab c d"},
                                                         {WordSpaceMode::kProportional, "ab c  d"}};
  for (const auto& [mode, expected] : cases) {
    CMadeUpPage page(mode);
    const double space = 10 * kTextSpaceWidth;
    page.Put(120 + 1.2 * space - 5 + 2.5 * space, 700, W("d"));
    page.Put(100, 700, W("a"));
    page.Put(105 + 0.35 * space, 700, W("b"));
    page.Put(110 + 1.2 * space, 700, W("c"));
    EXPECT_EQ(page.PlainText(), std::string(expected) + "\r\n\r\n");
  }
}

// A wrapped line runs on with one space in every mode, and without one after a hyphen; only the
// indent of a paragraph depends on the mode.
TEST(TextLayout, FullLinesRunOnAndLargeGapsPartBlocks) {
  const std::pair<WordSpaceMode, const char*> cases[] = {{WordSpaceMode::kNone, ""},
                                                         {WordSpaceMode::kSingle, " "},
                                                         {WordSpaceMode::kProportional, "   "}};
  for (const auto& [mode, indent] : cases) {
    CMadeUpPage page(mode);
    const WString full(60, 'x');
    page.Put(100, 700, full);
    page.Put(100, 688, full.substr(1) + W("-"));
    page.Put(100, 676, W("ends here"));
    page.Put(100, 664, W("second"));
    page.Put(120, 600, W("indented"));
    EXPECT_EQ(page.PlainText(), std::string(60, 'x') + " " + std::string(59, 'x') +
                                    "-ends here\r\nsecond\r\n\r\n" + indent + "indented\r\n\r\n");
  }
}

// Text drawn a character at a time, as much text of East Asia is.
void PutEach(CMadeUpPage* page, double x, double y, WStringView text) {
  for (size_t i = 0; i < text.size(); ++i) page->Put(x + 5 * i, y, text.substr(i, 1));
}

// Rows of a table, lines of contents and a line with a note beside it each stay a line of their
// own; running text on either side still runs on.
TEST(TextLayout, LinesSetOutInColumnsStayApart) {
  const WString full(60, 'x');
  const std::string run_on = std::string(60, 'x') + " " + std::string(60, 'x');
  struct Case {
    const char* name;
    std::function<void(CMadeUpPage*)> put;
    std::string expected;
  };
  const Case cases[] = {
      {"table",
       [](CMadeUpPage* page) {
         for (int i = 0; i < 3; ++i) {
           page->Put(30, 700 - 12 * i, i == 0 ? W("Name") : W("Someone"));
           page->Put(230, 700 - 12 * i, i == 0 ? W("Value") : W("42"));
         }
       },
       "Name Value\r\nSomeone 42\r\nSomeone 42\r\n"},
      {"contents with leaders",
       [](CMadeUpPage* page) {
         page->Put(50, 700, W("1 Chapter one ....................... 1"));
         page->Put(50, 688, W("2 Chapter two ...................... 12"));
         page->Put(50, 676, W("3 Chapter three ...... iv"));
       },
       "1 Chapter one ....................... 1\r\n2 Chapter two ...................... "
       "12\r\n3 Chapter three ...... iv\r\n"},
      {"contents set apart",
       [](CMadeUpPage* page) {
         page->Put(50, 700, W("1 Chapter one"));
         page->Put(400, 700, W("1"));
         page->Put(50, 688, W("2 Chapter two"));
         page->Put(400, 688, W("12"));
       },
       "1 Chapter one 1\r\n2 Chapter two 12\r\n"},
      {"note beside a paragraph",
       [&](CMadeUpPage* page) {
         page->Put(50, 700, full);
         page->Put(380, 700, W("[1]"));
         page->Put(50, 688, full);
         page->Put(50, 676, full);
       },
       std::string(60, 'x') + " [1]\r\n" + run_on + "\r\n"},
      {"a word drawn a letter at a time",
       [](CMadeUpPage* page) {
         PutEach(page, 50, 700, WString(40, 'a'));
         PutEach(page, 50, 688, WString(37, 'b'));
         PutEach(page, 50, 676, W("cccccc c"));
       },
       std::string(40, 'a') + " " + std::string(37, 'b') + "\r\ncccccc c\r\n"},
  };
  for (const Case& c : cases) {
    CMadeUpPage page(WordSpaceMode::kNone);
    c.put(&page);
    EXPECT_EQ(page.PlainText(), c.expected + "\r\n") << c.name;
  }
}

TEST(TextLayout, TurnedWordsAreJoinedAlongTheirDirection) {
  CMadeUpPage page;
  page.Put(100, 329, W("three"), 10, true);
  page.Put(100, 290, W("one two"), 10, true);
  EXPECT_EQ(page.PlainText(), "one two three\r\n\r\n");
}

TEST(TextLayout, FindsColumnsTablesAndLists) {
  struct Case {
    int lines;
    WString left;
    double right_x;
    TextBlockKind kind;
    size_t cells;
  };
  const Case cases[] = {{20, WString(40, 'x'), 265, TextBlockKind::kColumns, 2},
                        {4, WString(40, 'x'), 300, TextBlockKind::kTable, 8},
                        {3, W("1."), 75, TextBlockKind::kLabelTable, 6},
                        {1, W("1."), 75, TextBlockKind::kPlain, 1},
                        {4, WString(40, 'x'), 265, TextBlockKind::kPlain, 1}};
  for (const Case& expected : cases) {
    CMadeUpPage page;
    for (int i = 0; i < expected.lines; ++i) {
      page.Put(50, 700 - 12 * i, expected.left);
      page.Put(expected.right_x, 700 - 12 * i, WString(40, 'y'));
    }
    page.Analyse(true);
    ASSERT_EQ(page.Blocks().size(), 1u);
    EXPECT_EQ(page.Blocks()[0].kind, expected.kind) << expected.lines;
    EXPECT_EQ(page.Blocks()[0].cells.size(), expected.cells) << expected.lines;
  }
}

// A box of facts or a caption beside running text, set on baselines of its own, is read after
// that text, with the line below it that continues the paragraph, however far one of its lines
// runs on beyond the others by a word.
TEST(TextLayout, AnAsideNotLevelWithTheTextBesideItIsReadAfterIt) {
  CMadeUpPage page;
  const WStringView body[] = {
      W("the code for showing a page is kept"), W("in a box of its own and uses the thing"),
      W("of the page, which lets it work fast"), W("and more of the text below it")};
  for (size_t i = 0; i < std::size(body); ++i) page.Put(50, 700 - 14 * i, body[i]);
  page.Put(300, 696, W("Aside one"), 8);
  page.Put(300, 682, W("aside two"), 8);
  const std::string text = page.PlainText();
  EXPECT_THAT(text, HasSubstr("kept in a box of its own and uses the thing of the page, which"));
  EXPECT_THAT(
      text,
      HasSubstr("work fast\r\nand more of the text below it\r\n\r\n Aside one\r\n aside two\r\n"));
}

// Columns of short lines on baselines of their own are read one after the other, also where a
// footer across the page below them closes the strip between them.
TEST(TextLayout, ColumnsNotLevelAreReadOneAfterTheOtherAboveAFooter) {
  CMadeUpPage page;
  for (int i = 0; i < 6; ++i) page.Put(50, 700 - 12 * i, W("left entry"));
  for (int i = 0; i < 5; ++i) page.Put(300, 695 - 14 * i, W("right entry"));
  page.Put(50, 560, W("a footer that runs across the page below both of the columns"));
  const std::string text = page.PlainText();
  const size_t last_left = text.rfind("left entry");
  const size_t first_right = text.find("right entry");
  EXPECT_LT(last_left, first_right) << text;
  EXPECT_LT(text.rfind("right entry"), text.find("a footer")) << text;
}

TEST(TextLayout, APageOfVeryManyLinesKeepsThemAll) {
  CMadeUpPage page;
  for (int i = 0; i < 50000; ++i) {
    for (const double x : {50, 300}) page.Put(x, 12.0 * i, W("word"));
  }
  page.Analyse(true);
  EXPECT_EQ(page.Blocks().at(0).lines.size(), 50000u);
}

// A word that runs a little into the next, as a field does into its neighbour, shares its line; a
// copy drawn over a word, as for bold, is written once.
TEST(TextLayout, WordsThatOverlapALittleShareALine) {
  const std::pair<double, const char*> cases[] = {{128, "text60text61\r\n"}, {100.5, "text60\r\n"}};
  for (const auto& [x, expected] : cases) {
    CMadeUpPage page;
    page.Put(100, 700, W("text60"));
    page.Put(x, 700, x == 100.5 ? W("text60") : W("text61"));
    EXPECT_EQ(page.PlainText(), std::string(expected) + "\r\n") << x;
  }
}

// Text drawn again over itself or a little aside, for a bold look, a shadow, a fill and then a
// stroke, or a clip and then an invisible copy, is written once; the same letter drawn a character
// aside is not a copy.
TEST(TextLayout, TextDrawnAgainOverItselfIsWrittenOnce) {
  const std::vector<PageCase> cases = {
      {"bold look",
       [](CMadeUpPage* page) {
         for (const double aside : {0.0, 0.4, 0.8}) page->Put(100 + aside, 700, W("Bold"));
         page->Put(125, 700, W("words"));
       },
       "Bold words"},
      {"shadow drawn first",
       [](CMadeUpPage* page) {
         page->Put(100.6, 699.4, W("Title"));
         page->Put(100, 700, W("Title"));
       },
       "Title"},
      {"at one place",
       [](CMadeUpPage* page) {
         for (int i = 0; i < 2; ++i) page->Put(100, 700, W("Text"));
       },
       "Text"},
      {"a character at a time", [](CMadeUpPage* page) { PutEach(page, 100, 700, W("ll ll")); },
       "ll ll"},
  };
  ExpectPlainTexts(cases);
}

// Marks of notes at two thirds or at four fifths of the size of the text stay on its line.
TEST(TextLayout, SmallRaisedTextStaysOnItsLine) {
  for (const double size : {6.0, 8.0}) {
    CMadeUpPage page;
    page.Put(100, 700, W("Firefox"));
    page.Put(135, 704, W("[4]"), size);
    page.Put(135 + 1.5 * size + 3, 700, W("and more"));
    page.Put(100, 688, W("the next line"));
    EXPECT_EQ(page.PlainText(), "Firefox[4] and more\r\nthe next line\r\n\r\n") << size;
  }
}

// Text lowered on its line, smaller or not, as a subscript or an index is, stays on it, and the
// line set close below it stays a line of its own.
TEST(TextLayout, LoweredTextStaysOnItsLine) {
  struct Case {
    double size, lowered, next_line;
  };
  const Case cases[] = {{7, 3, 688}, {7, 2, 688}, {10, 4, 688}, {7, 3, 690}};
  for (const auto& [size, lowered, next_line] : cases) {
    CMadeUpPage page;
    page.Put(100, 700, W("H"));
    page.Put(105, 700 - lowered, W("2"), size);
    page.Put(105 + size / 2, 700, W("O and"));
    page.Put(100, next_line, W("the next line"));
    EXPECT_EQ(page.PlainText(), "H2O and\r\nthe next line\r\n\r\n") << size << " " << lowered;
  }
}

// A mark drawn by a string of its own, as Thai vowels and tones and accents often are, follows
// the letter that it lies over in every mode: not the string that goes on from its position a
// little before it, nor one drawn earlier at the same spot; raised, it stays on the line.
TEST(TextLayout, MarksDrawnApartFollowTheirLetter) {
  const std::vector<PageCase> cases = {
      {"next string a little before the mark",
       [](CMadeUpPage* page) {
         page->Put(100, 700, W("Cafe"));
         page->Put(120.1, 700, W("\u0301"));
         page->Put(119.9, 700, W("s"));
         page->Put(127, 700, W("ok"));
       },
       "Cafe\u0301s ok"},
      {"raised over a capital",
       [](CMadeUpPage* page) {
         page->Put(100, 700, W("CAFE"));
         page->Put(120, 702, W("\u0301"));
         page->Put(120, 700, W("S"));
       },
       "CAFE\u0301S"},
      {"two marks of one letter, one raised",
       [](CMadeUpPage* page) {
         page->Put(100, 700, W("\u0E1E"));
         page->Put(105, 700, W("\u0E35"));
         page->Put(105, 700.4, W("\u0E48"));
         page->Put(105, 700, W("\u0E19\u0E27\u0E22"));
       },
       "\u0E1E\u0E35\u0E48\u0E19\u0E27\u0E22"},
      {"drawn before its letter",
       [](CMadeUpPage* page) {
         page->Put(120, 700, W("\u0301"));
         page->Put(100, 700, W("Cafe"));
         page->Put(122, 700, W("noir"));
       },
       "Cafe\u0301 noir"},
      {"a string that goes on with letters",
       [](CMadeUpPage* page) {
         page->Put(100, 700, W("\u0E40\u0E27\u0E01\u0E40\u0E15\u0E2D\u0E23"));
         page->Put(134, 700, W("\u0E4C\u0E17\u0E35\u0E48"));
         page->Put(139, 700, W("\u0E21"));
       },
       "\u0E40\u0E27\u0E01\u0E40\u0E15\u0E2D\u0E23\u0E4C\u0E17\u0E35\u0E48\u0E21"},
      {"over no letter", [](CMadeUpPage* page) { page->Put(100, 700, W("a \u0301")); }, "a \u0301"},
  };
  ExpectPlainTexts(cases,
                   {WordSpaceMode::kNone, WordSpaceMode::kSingle, WordSpaceMode::kProportional});
}

// An accent drawn as a character of its own over a letter, in the string before or after it or by
// a string of its own, raised or not, goes with that letter: as the accented letter where there is
// one, else as the letter and its combining mark. Letters raised or lowered into their neighbours,
// as in a logo, share their line. An accent over no letter stays as it is.
TEST(TextLayout, AccentsDrawnOverTheirLetterGoWithIt) {
  const std::vector<PageCase> cases = {
      {"before its letter, kerned back",
       [](CMadeUpPage* page) {
         page->PutKerned(100, 700, {{'M', 889}, {0xA8, 333, -83.5}, {'u', 500, 416.5}, {'n', 500}});
       },
       "M\u00FCn"},
      {"after its letter, then a word",
       [](CMadeUpPage* page) {
         page->PutKerned(
             100, 700, {{'f', 333}, {'e', 444}, {0xB4, 333, 388.5}, {'x', 500, -300}, {'y', 500}});
       },
       "f\u00E9 xy"},
      {"wider than a dotless i",
       [](CMadeUpPage* page) {
         page->PutKerned(100, 700,
                         {{'d', 500}, {0xB4, 333, 27.5}, {0x131, 278, 305.5}, {'a', 444}});
       },
       "d\u00EDa"},
      {"no accented letter",
       [](CMadeUpPage* page) {
         page->PutKerned(100, 700, {{'q', 500}, {0xA8, 333, 416.5}});
       },
       "q\u0308"},
      {"beside its neighbours",
       [](CMadeUpPage* page) {
         page->PutKerned(100, 700, {{'a', 444}, {0xB4, 333}, {'^', 469}, {'b', 500}});
       },
       "a\u00B4^b"},
      {"raised over a capital by a string of its own",
       [](CMadeUpPage* page) {
         page->Put(100, 700, W("the"));
         page->Put(118.5, 702.5, W("\u00B4"));
         page->Put(118, 700, W("Ecole"));
       },
       "the \u00C9cole"},
      {"by a string of its own over the last letter",
       [](CMadeUpPage* page) {
         page->Put(100, 700, W("cafe"));
         page->Put(115.5, 700, W("\u02C7"));
         page->Put(122, 700, W("x"));
       },
       "caf\u011B x"},
      {"beginning the rest of the word, over a letter drawn apart",
       [](CMadeUpPage* page) {
         page->Put(100, 700, W("M"));
         page->PutKerned(105.835, 700, {{0xA8, 333}, {'n', 500, -83.5}, {'c', 500}});
         page->Put(105, 700, W("u"));
       },
       "M\u00FCnc"},
      {"alone", [](CMadeUpPage* page) { page->Put(100, 700, W("a \u00B4 b")); }, "a \u00B4 b"},
      {"a logo",
       [](CMadeUpPage* page) {
         page->Put(100, 700, W("L"));
         page->Put(102.5, 702, W("A"), 7);
         page->Put(105, 700, W("T"));
         page->Put(108.5, 697.8, W("E"));
         page->Put(112, 700, W("X"));
       },
       "LATEX"},
  };
  ExpectPlainTexts(cases);
}

// Each line written from the right is read from the right, numbers and Latin words within it
// from their left, and a mark stays after its letter.
TEST(TextLayout, TextWrittenFromTheRightIsReadFromTheRight) {
  struct Case {
    WStringView line1;
    WStringView line2;
    const char* expected;
  };
  const Case cases[] = {
      // Shown: "Shalom" with its vowel points, then "olam".
      {W("\u05DD\u05B8\u05DC\u05D5\u05B9\u05E9 \u05DD\u05DC\u05D5\u05E2"), W(""),
       "\u05E2\u05D5\u05DC\u05DD \u05E9\u05D5\u05B9\u05DC\u05DD\u05B8"},
      // Brackets are shown mirrored.
      {W("\u05D3\u05D2\u05D1 (PDF 1.7) \u05D0"), W(""), "\u05D0 (PDF 1.7) \u05D1\u05D2\u05D3"},
      {W("\u0628 \u0661\u0662 \u0627"), W(""), "\u0627 \u0661\u0662 \u0628"},
      // Two lines of one paragraph, the second running on from the first.
      {W("\u05D2 \u05D1 \u05D0 \u05D3 \u05D2 \u05D1 \u05D0 \u05D3 \u05D2 \u05D1 \u05D0"),
       W("\u05D4 \u05D5"),
       "\u05D0 \u05D1 \u05D2 \u05D3 \u05D0 \u05D1 \u05D2 \u05D3 \u05D0 \u05D1 \u05D2 "
       "\u05D5 \u05D4"},
  };
  for (const Case& test : cases) {
    CMadeUpPage page;
    page.Put(100, 700, test.line1);
    if (!test.line2.empty()) page.Put(100, 688, test.line2);
    EXPECT_EQ(page.PlainText(), std::string(test.expected) + "\r\n\r\n") << test.expected;
  }
}

// Each line as its glyphs are drawn from the left, and as it is read.
TEST(TextLayout, TheLettersOfOneGlyphKeepTheirOrder) {
  const std::vector<PageCase> cases = {
      // Meem, the ligature of lam with alef, seen: "salam".
      {"lam with alef",
       [](CMadeUpPage* page) {
         page->PutGlyphs(100, 700, {W("\u0645"), W("\u0644\u0627"), W("\u0633")});
       },
       "\u0633\u0644\u0627\u0645"},
      // A mark on the lam stays with it.
      {"lam with a mark, with alef",
       [](CMadeUpPage* page) {
         page->PutGlyphs(100, 700, {W("\u0644\u064E\u0627"), W("\u0628")});
       },
       "\u0628\u0644\u064E\u0627"},
      // A ligature of Latin letters in a line read from the right is read from the left.
      {"Latin ligature in Hebrew",
       [](CMadeUpPage* page) {
         page->PutGlyphs(100, 700,
                         {W("o"), W("ffi"), W("ce"), W(" "), W("\u05DD"), W("\u05DC"), W("\u05D5"),
                          W("\u05E2"), W(" "), W("\u05DD"), W("\u05D5"), W("\u05DC"), W("\u05E9")});
       },
       "\u05E9\u05DC\u05D5\u05DD \u05E2\u05D5\u05DC\u05DD office"},
      // A replacement text of a word, given in the order read.
      {"replacement text",
       [](CMadeUpPage* page) { page->PutGlyphs(100, 700, {W("\u05E9\u05DC\u05D5\u05DD")}); },
       "\u05E9\u05DC\u05D5\u05DD"},
  };
  ExpectPlainTexts(cases);
}

// Marks, characters that are not shown and letters outside the Basic Multilingual Plane take the
// direction that their class gives them.
TEST(TextLayout, EachCharacterOfALineReadFromTheRightHasTheDirectionOfItsClass) {
  const std::vector<PageCase> cases = {
      // A zero-width no-break space between two Latin words is no letter written from the right.
      {"zero-width no-break space",
       [](CMadeUpPage* page) { page->Put(100, 700, W("ab\uFEFFcd ef")); }, "ab\uFEFFcd ef"},
      // Phoenician, written from the right.
      {"letters outside the plane",
       [](CMadeUpPage* page) { page->Put(100, 700, W("\U00010902\U00010901 \U00010900")); },
       "\U00010900 \U00010901\U00010902"},
      // Signs that mirror are turned back, outside the six brackets of Latin too.
      {"mirrored signs", [](CMadeUpPage* page) { page->Put(100, 700, W("\u05D1 \u2265 \u05D0")); },
       "\u05D0 \u2264 \u05D1"},
  };
  ExpectPlainTexts(cases);
}

TEST(RtfWriter, EscapesTextAndRaisesSuperscripts) {
  CMadeUpPage page;
  page.Put(100, 700, W("{\u00E9\u0416\U0001F600"));
  page.Put(125, 704, W("2"), 6);
  const std::string rtf = page.Rtf();
  EXPECT_THAT(rtf, HasSubstr(R"({\u123\'7B}{\u233\'E9}{\u1046\'3F}{\u-10179\'3F}{\u-8704\'3F})"));
  EXPECT_THAT(rtf, HasSubstr(R"({\f0\fs12\cf0\up10 2}\par)"));
  EXPECT_EQ(std::ranges::count(rtf, '{'), std::ranges::count(rtf, '}'));
}

// A paragraph of mostly letters written from the right runs from the right, its words of such
// letters in runs that say so and with the font of such text; its marks are no letters.
TEST(RtfWriter, TextWrittenFromTheRightIsMarkedSo) {
  const struct {
    const char* name;
    WStringView shown;
    bool paragraph;  // runs from the right
    std::vector<std::string> runs;
  } cases[] = {
      {"Hebrew with a Latin name",
       W("Jo \u05DD\u05D5\u05DC\u05E9"),
       true,
       {R"({\f0\fs20\cf0\rtlch\af0\afs20 {\u1513\'3F}{\u1500\'3F}{\u1493\'3F}{\u1501\'3F} })",
        R"({\f0\fs20\cf0 Jo})"}},
      {"a number in Hebrew",
       W("\u05D1 3 \u05D0"),
       true,
       {R"({\f0\fs20\cf0\rtlch\af0\afs20 {\u1488\'3F} 3 {\u1489\'3F}})"}},
      {"pointed Hebrew among more Latin letters",
       W("abcde \u05D1\u05B8\u05B4\u05D0\u05B8\u05B4"),
       false,
       {R"({\f0\fs20\cf0 abcde })"}},
      {"Latin", W("plain text"), false, {R"({\f0\fs20\cf0 plain text})"}},
  };
  for (const auto& c : cases) {
    CMadeUpPage page;
    page.Put(100, 700, c.shown);
    const std::string rtf = page.Rtf();
    EXPECT_EQ(rtf.find("\\rtlpar") != std::string::npos, c.paragraph) << c.name;
    for (const std::string& run : c.runs) EXPECT_THAT(rtf, HasSubstr(run)) << c.name;
  }
}

// A picture's file that waits in a temporary file is copied in pieces; the RTF is the same as with
// the file in memory, across pieces and with a last line that is not full.
TEST(RtfWriter, APictureWaitingInAFileIsWrittenAsOneInMemory) {
  const Bytes file = NoiseBytes((64 << 10) * 2 + 100);
  std::string expected_hex;
  for (size_t i = 0; i < file.size(); i += 64)
    expected_hex +=
        Str_ToHex(ByteSpan(file).subspan(i, std::min<size_t>(64, file.size() - i))) + "\r\n";
  std::string rtfs[2];
  for (const bool is_spilled : {false, true}) {
    EncodedPicture picture{.is_jpeg = true, .width = 30, .height = 20};
    if (is_spilled) {
      picture.spilled = std::make_shared<CMemBufStream>(file);
    } else {
      picture.file = file;
    }
    CMadeUpPage page;
    page.Put(100, 700, W("above"));
    page.AddPicture(std::make_shared<EncodedPicture>(std::move(picture)), {100, 650, 130, 630});
    page.Put(100, 600, W("below"));
    rtfs[is_spilled] = page.Rtf();
  }
  EXPECT_EQ(rtfs[0], rtfs[1]);
  EXPECT_THAT(rtfs[1], HasSubstr("\\picw30\\pich20\\picwgoal600\\pichgoal400\\jpegblip " +
                                 expected_hex + "}}}}}"));
  EXPECT_THAT(rtfs[1], HasSubstr("below"));
}

TEST(TextSink, AnEmptyOrUnfinishedOutputLeavesTheFolderAsItWas) {
  const CTempFolder folder;
  const WString path = folder.Write("old.txt", AsBytes("old"));
  const CCodePageNames code_pages(1252);
  CPlainTextWriter empty(code_pages);
  ASSERT_OK(empty.Begin(folder.File("new.txt"), FileDisposition::kCreateNew));
  EXPECT_CODE(empty.Finish(), kWarnNothingWritten);
  EXPECT_CODE(CRtfWriter(code_pages).Begin(path, FileDisposition::kCreateNew), kErrFileExists);
  EXPECT_OK(CRtfWriter(code_pages).Begin(path, FileDisposition::kCreateAlways));
  EXPECT_EQ(folder.CountEntries(), 1u);
  EXPECT_EQ(AsText(folder.Read("old.txt")), "old");
}

}  // namespace
