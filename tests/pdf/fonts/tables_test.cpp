#include "base/byte_writer.h"
#include "pdf/fonts/codes/code_tree.h"
#include "pdf/fonts/codes/encodings.h"
#include "pdf/fonts/codes/glyph_names.h"
#include "pdf/fonts/codes/standard_fonts.h"
#include "pdf/fonts/font_flags.h"
#include "pdf/fonts/postscript/pfm_metrics.h"
#include "pdf/fonts/postscript/type1_interpreter.h"
#include "pdf/fonts/postscript/type2_interpreter.h"
#include "pdf/fonts/sfnt/cmap_table.h"
#include "pdf/fonts/sfnt/post_table.h"
#include "pdf/fonts/system/font_search.h"
#include "tests/support/test_util.h"

namespace {

TEST(FontTables, EncodingsFollowThePdfReference) {
  using enum FontEncoding;
  const std::tuple<FontEncoding, int, int> cases[] = {
      {kStandard, 39, 0x2019},  {kMacRoman, 39, 0x27},  {kMacRoman, 0xDE, 0xFB01},
      {kWinAnsi, 128, 0x20AC},  {kWinAnsi, 129, 0},     {kWinAnsi, 160, ' '},
      {kWinAnsi, 173, '-'},     {kPdfDoc, 128, 0x2022}, {kPdfDoc, 160, 0x20AC},
      {kMacExpert, 97, 0xF761}, {kSymbol, 65, 0x391},   {kSymbol, 96, 0xF8E5}};
  for (const auto& [encoding, code, character] : cases) {
    EXPECT_EQ(Font_EncodingCharacter(encoding, code), character) << code;
  }
}

TEST(FontTables, GlyphNamesGiveText) {
  const std::pair<const char*, WString> cases[] = {{"Aacute", W("\u00C1")},
                                                   {"a.sc", W("a")},
                                                   {"uni0416", W("\u0416")},
                                                   {"u1F600", W("\U0001F600")},
                                                   {"f_f_i", W("ffi")},
                                                   {"uni00660069", W("fi")},
                                                   {".notdef", {}},
                                                   {"uni04", {}},
                                                   {"g123", {}}};
  for (const auto& [name, text] : cases) EXPECT_TRUE(Font_GlyphNameToText(name) == text) << name;
}

TEST(FontTables, StandardFontsHaveThePublishedMetrics) {
  const StandardFont* helvetica = Font_FindStandardFont("Helvetica");
  ASSERT_TRUE(helvetica);
  EXPECT_EQ(helvetica->glyphs.size(), 315u);
  EXPECT_EQ(helvetica->widths[helvetica->FindGlyph("A")], 667);
  EXPECT_EQ(helvetica->AverageWidth(), 543);
  EXPECT_EQ(helvetica->FindGlyph("alpha"), -1);
  EXPECT_FALSE(Font_FindStandardFont("ABCDEF+Helvetica"));
}

TEST(FontTables, CmapSurvivesWritingAndRefusesWhatDoesNotFit) {
  std::vector<uint16_t> glyphs(kFontCodeCount, kFontNoValue);
  for (const int code : {32, 65, 66, 67, 0x20AC, 0xF001, 0xF002}) glyphs[code] = 1 + code % 97;
  CCodeRangeSet map;
  Font_BuildCodeRangeSet(&map, glyphs);
  EXPECT_EQ(Font_CodeToValue(map, 66), 67);
  EXPECT_EQ(Font_CodeToValue(map, 68), kFontNoValue);
  const Bytes table = *Font_BuildCmap(kCmapWindowsUnicode, map);
  EXPECT_TRUE(Font_CmapToGlyphMap(*CCmapTable(table).Select(), 100) == glyphs);

  Font_BuildCodeRangeSet(&map, std::vector<uint16_t>(40000, 1));
  EXPECT_FALSE(Font_BuildCmap(kCmapWindowsUnicode, map));
}

TEST(FontTables, PostTableNamesGlyphs) {
  Bytes table = FromHex("00020000");
  table.resize(32);
  AppendBytes(&table, FromHex("0003 0024 0102 0999 02 6869"));
  std::vector<std::string_view> names;
  ASSERT_OK(Font_ReadPostNames(table, &names));
  EXPECT_EQ(names, (std::vector<std::string_view>{"A", "hi", ""}));
  EXPECT_CODE(Font_ReadPostNames(ByteSpan(table).first(36), &names), kErrFontTable);
}

TEST(FontTables, ToUnicodeDeclaresTheLengthsInUse) {
  CCodeTree tree;
  for (uint32_t code = 0; code < 100; ++code) tree[Font_MakeCode(code, 1)] = W("fi");
  const std::string text = Font_FormatToUnicode(tree);
  for (const char* part :
       {"\n<00> <FF>\n", "\n90 beginbfchar\n<00> <00660069>\n", "\n10 beginbf"}) {
    EXPECT_NE(text.find(part), std::string::npos) << part;
  }
}

TEST(FontTables, MetricsFileIsReadInsideItsBounds) {
  Bytes file(200);
  CByteWriter writer(&file, ByteOrder::kLittle);
  const std::pair<size_t, int> fields[] = {{2, 200},    {83, 700},  {90, 1},     {119, 150},
                                           {162, 1000}, {168, 700}, {170, -200}, {172, -120}};
  for (const auto& [offset, value] : fields) writer.Patch(offset, value, 2);
  PfmMetricsRecord record;
  ASSERT_OK(Font_ReadPfmMetrics(file, &record));
  EXPECT_EQ(record.weight, 700);
  EXPECT_EQ(record.line_height, 1080);
  EXPECT_EQ(record.flags, kFontFlagItalic);
  writer.Patch(119, 190, 2);
  EXPECT_CODE(Font_ReadPfmMetrics(file, &record), kErrFontInvalid);
}

TEST(FontSearch, SlantCountsBeforeWeightAndTheFirstOfEqualsStays) {
  FontSearchRecord search{.wanted = {W("F"), 700, true}};
  EXPECT_TRUE(Font_ScoreCandidate({W("bold"), 700, false}, {}, &search));
  EXPECT_TRUE(Font_ScoreCandidate({W("italic"), 400, true}, {}, &search));
  EXPECT_FALSE(Font_ScoreCandidate({W("heavy"), 1000, true}, {}, &search));
  search.by_full_name = true;
  EXPECT_FALSE(Font_ScoreCandidate({W("exact"), 700, true}, W("G"), &search));
  EXPECT_TRUE(Font_ScoreCandidate({W("exact"), 700, true}, W("F"), &search));
}

TEST(Charstrings, Type1FlexBecomesTwoCurves) {
  // 10 100 hsbw, 0 hmoveto, start of flex, seven moves of (5, 1), end of flex, endchar.
  std::string code = "95 EF 0D 8B 16 8B 8C 0C10";
  for (int i = 0; i < 7; ++i) code += "90 8C 15 8B 8D 0C10";
  code += "BD 8B 8B 8E 8B 0C10 0C11 0C11 0C21 0E";
  GlyphOutline outline;
  ASSERT_TRUE(Font_InterpretType1(FromHex(code), {}, &outline));
  ASSERT_EQ(outline.points.size(), 7u);
  EXPECT_EQ(outline.width, 100);
  EXPECT_EQ(outline.points[1].x, 20);
  EXPECT_EQ(outline.points[6].x, 45);
}

TEST(Charstrings, ASubroutineThatCallsItselfFails) {
  GlyphOutline outline;
  const Bytes type1 = FromHex("8B 0A");
  EXPECT_FALSE(Font_InterpretType1(type1, {{0, type1}}, &outline));
  const Bytes type2 = FromHex("20 0A");
  EXPECT_FALSE(Font_InterpretType2(type2, {.subroutines = {type2}}, {}, &outline));
}

}  // namespace
