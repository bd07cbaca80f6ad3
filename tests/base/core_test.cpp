#include "base/error_registry.h"
#include "base/memory.h"
#include "base/progress.h"
#include "base/text/format.h"
#include "base/text/path.h"
#include "base/text/pdf_syntax.h"
#include "base/text/secret_value.h"
#include "base/text/string_util.h"
#include "base/text/unicode.h"
#include "tests/support/test_util.h"

namespace {

TEST(Errors, TextsComeFromTheFacilityThenTheCommonTable) {
  EXPECT_EQ(Err_GetText(0x42082777, ErrTextKind::kMessage), "Page does not contain any images");
  EXPECT_EQ(Err_GetText(0x820404B1, ErrTextKind::kMessage),
            "Operation not supported for specified object");
  EXPECT_EQ(Err_GetText(0x83F50011, ErrTextKind::kMessage), "Internal error");
  EXPECT_EQ(Err_GetText(0x820B0000, ErrTextKind::kFacility), "Wirrel");
  EXPECT_NE(Err_GetText(Err_FromSystem(2), ErrTextKind::kMessage), "");

  char buffer[10];
  EXPECT_EQ(Err_GetText(0x82020010, ErrTextKind::kMessage, nullptr, 0), 26);
  EXPECT_EQ(Err_GetText(0x82020010, ErrTextKind::kMessage, buffer, sizeof buffer), 10);
  EXPECT_STREQ(buffer, "Component");
  EXPECT_EQ(Err_GetText(0x80070057, ErrTextKind::kSeverity, nullptr, 0), -6);
  EXPECT_EQ(Err_GetText(0x80070057, ErrTextKind::kMessage, nullptr, 0), -1);
}

TEST(Memory, BlocksAreAlignedAndZeroAndHugeSizesAreRefused) {
  MemPtr<uint8_t> block(static_cast<uint8_t*>(Mem_Alloc(5)));
  block.get()[4] = 7;
  block.reset(static_cast<uint8_t*>(Mem_Realloc(block.release(), 5000)));
  EXPECT_EQ(reinterpret_cast<uintptr_t>(block.get()) % 16, 0u);
  EXPECT_EQ(block.get()[4], 7);
  EXPECT_EQ(block.get()[4999], 0);
  EXPECT_EQ(Mem_Alloc(SIZE_MAX - 8), nullptr);
}

TEST(Progress, ReportsAtIntervalsAndMapsSlices) {
  std::vector<uint32_t> seen;
  const ProgressCallback record = [&](ProgressKind kind, uint32_t value) {
    if (kind == ProgressKind::kPosition) seen.push_back(value);
    return value != 42;
  };
  CProgress progress(record);
  progress.Begin(100, 10);
  while (progress.Step(3)) continue;
  EXPECT_EQ(seen, (std::vector<uint32_t>{12, 21, 30, 33, 42}));

  seen.clear();
  CSubProgress sub(record);
  sub.BeginBlocks(2, 10000);
  for (int run = 0; run < 2; ++run) {
    sub.Child().Begin(2);
    EXPECT_TRUE(sub.Child().Step());
    sub.Child().End();
  }
  EXPECT_EQ(seen, (std::vector<uint32_t>{5000, 15000}));
}

TEST(Format, FollowsPrintfAndSurvivesWrongFormats) {
  EXPECT_EQ(Str_FormatA("%05d|%-4d|%+d|%.8lx|%I64u", -42, 7, 1, 0xABCu, UINT64_MAX),
            "-0042|7   |+1|00000abc|18446744073709551615");
  EXPECT_EQ(Str_FormatA("%X %.2f %g %*s %.2s %c 100%%", -1, 2.345678, 0.5, 3, "a", W("wide"), 'x'),
            "FFFFFFFF 2.35 0.5   a wi x 100%");
  EXPECT_EQ(Str_FormatA("%s %d %s%n", 5, "text"), "5 text %n");
  EXPECT_TRUE(Str_HasSameConversions(W("%d of %s"), W("%3u%% von %ls")));
  EXPECT_FALSE(Str_HasSameConversions(W("%d of %s"), W("%s von %d")));
}

TEST(Text, ConvertsUnicodeAndNumbers) {
  EXPECT_EQ(Str_Utf16ToUtf8(W("a\u00E9\u20AC\U0001F600")),
            "\xEF\xBB\xBF"
            "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");
  EXPECT_EQ(Str_Utf8ToUtf16("\xEF\xBB\xBF\xF0\x9F\x98\x80\xC0\x80\xE2\x82"),
            W("\U0001F600\uFFFD\uFFFD"));
  EXPECT_TRUE(Str_EqualsNoCase(W("\u00C4b"), W("\u00E4B")));
  int end = 0;
  EXPECT_EQ(Str_ToInt("  -0042x", &end), -42);
  EXPECT_EQ(end, 7);
}

// The name stays, so that the user finds the word; a path, or a word of no secret, stays whole.
TEST(Text, HidesTheValueOfASecretNamedInAWord) {
  const std::pair<WStringView, WStringView> kCases[] = {
      {W("/UserPassword=secret"), W("/UserPassword=****")},
      {W("-PWD:a:b"), W("-PWD:****")},
      {W("--api-token=x"), W("--api-token=****")},
      {W("/ClientSecret:"), W("/ClientSecret:****")},
      {W("/Passwd"), W("/Passwd")},
      {W("C:\\passwords\\a.pdf"), W("C:\\passwords\\a.pdf")},
      {W("/Title=Password list"), W("/Title=Password list")},
      {W("=pass"), W("=pass")},
  };
  for (const auto& [word, shown] : kCases) EXPECT_EQ(Str_HideSecretValue(word), shown);
}

// A switch that names a secret without a value leaves it to the next word; a file name does not.
TEST(Text, HidesASecretGivenAsTheWordAfterItsSwitch) {
  const std::pair<std::vector<WString>, std::vector<WString>> kCases[] = {
      {{W("/Password"), W("s"), W("a.pdf")}, {W("/Password"), W("****"), W("a.pdf")}},
      {{W("-pwd:"), W("s"), W("/Token=t")}, {W("-pwd:****"), W("****"), W("/Token=****")}},
      {{W("/Password"), W("/Password"), W("a.pdf")}, {W("/Password"), W("****"), W("a.pdf")}},
      {{W("passwords.pdf"), W("a.pdf")}, {W("passwords.pdf"), W("a.pdf")}},
      {{W("/Title=Password"), W("a.pdf")}, {W("/Title=Password"), W("a.pdf")}},
  };
  for (const auto& [words, shown] : kCases) EXPECT_EQ(Str_HideSecretValues(words), shown);
}

TEST(Text, CutsPaths) {
  EXPECT_EQ(Str_FileExtension(W("c:\\a.b\\name")), W(""));
  EXPECT_EQ(Str_FileExtension(W("c:\\a\\name.tar.gz")), W("gz"));
  EXPECT_EQ(Str_PathPart(W("c:\\a\\b\\"), PathPart::kFileName), W("b"));
  EXPECT_EQ(Str_PathPart(W("\\\\host//share\\\\f"), PathPart::kNormalisedFolder),
            W("\\\\host\\share\\"));
  EXPECT_EQ(Str_PathPart(W("/tmp/f"), PathPart::kNormalised), W("\\tmp\\f"));
}

// Both serialisers write names and literal strings through these.
TEST(Text, EscapesPdfNamesAndLiteralStrings) {
  using namespace std::string_view_literals;
  EXPECT_EQ(Pdf_EscapeName("A#b c/(x)%\x7F\xE4\0z"sv), "A#23b#20c#2F#28x#29#25#7F#E4z");
  std::string literal;
  Pdf_AppendLiteral(&literal, "(a)\\\r\n\t\xE4"sv);
  EXPECT_EQ(literal, "(\\(a\\)\\\\\\r\\n\t\xE4)");
  literal.clear();
  Pdf_AppendLiteral(&literal, "\t\xE4\x01~"sv, true);
  EXPECT_EQ(literal, "(\\011\\344\\001~)");
}

}  // namespace
