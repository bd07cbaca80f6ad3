#include <gmock/gmock.h>

#include <cmath>

#include "base/scope_exit.h"
#include "base/text/format.h"
#include "base/text/unicode.h"
#include "base/win/windows.h"
#include "tools-app/settings/app_util.h"
#include "tools-app/settings/command_line/options_file.h"
#include "tools-app/settings/setting_rule.h"

namespace {

constexpr WStringView kKeptTool = W("SettingRuleTest");

// The settings of every tool, as an options file or the registry may give them.
void RegisterEveryTool(CSettingsTree* settings) {
  for (const WStringView group :
       {W("General"), W("Document"), W("Conversion"), W("Extraction"), W("Send")})
    settings->Register(group);
}

const SettingsSchemaEntry& RowOf(WStringView key) {
  for (const SettingsSchemaEntry& row : SettingsSchema()) {
    if (row.key == key) return row;
  }
  ADD_FAILURE() << "no row " << Str_ToUtf8(key);
  return SettingsSchema().front();
}

// What an options file that gives the key each of the values in turn says of them, and whether it
// takes the last.
std::pair<bool, std::string> FileSays(WStringView key, std::initializer_list<WStringView> values) {
  CSettingsTree settings;
  RegisterEveryTool(&settings);
  const size_t dot = key.rfind('.');
  WString text = Str_Format(W("[%s]\n"), key.substr(0, dot));
  for (const WStringView value : values)
    text += Str_Format(W("%s=%s\n"), key.substr(dot + 1), value);
  CIniReader file;
  file.Parse(text);
  std::string said;
  COptionsFile(&settings, W("o.ini"), [&](WStringView line) {
    said += Str_ToUtf8(line) + "\n";
  }).Apply(file);
  return {said.empty(), said};
}

// Whether an options file that gives the number takes it.
bool FileTakes(WStringView key, WStringView text) { return FileSays(key, {text}).first; }
bool FileTakes(WStringView key, double number) {
  return FileTakes(key, Str_Format(W("%.15g"), number));
}

// Whether a run takes the number that an earlier run kept in the registry, read back from there.
bool KeptTakes(const SettingsSchemaEntry& row, double number) {
  CSettingsTree kept;
  RegisterEveryTool(&kept);
  row.kind == SettingKind::kReal ? kept.SetReal(row.key, number)
                                 : kept.SetInt(row.key, static_cast<int32_t>(number));
  EXPECT_TRUE(kept.SaveOne(row.key, kKeptTool, SettingsRoot::kUser));
  CSettingsTree read;
  RegisterEveryTool(&read);
  EXPECT_TRUE(read.LoadOne(row.key, kKeptTool, SettingsRoot::kUser));
  return Set_HoldsTakenValue(read.GetEntry(row.key));
}

// Whether a run takes the text typed in a field bound to the setting, as the window's binder reads
// it.
bool FieldTakes(const SettingsSchemaEntry& row, WStringView text) {
  CSettingsEntry entry(row);
  const std::optional<double> number = Set_ReadTypedNumber(text, row.kind);
  if (!number) entry.MarkRefusedText();
  if (number) {
    row.kind == SettingKind::kReal ? entry.SetReal(*number)
                                   : entry.SetInt(static_cast<int32_t>(*number));
  }
  return Set_HoldsTakenValue(entry);
}

// A default that its own rule refused would stop every run that did not give the key.
TEST(SettingRule, TakesEveryDefault) {
  for (const SettingsSchemaEntry& row : SettingsSchema()) {
    EXPECT_TRUE(Set_HoldsTakenValue(CSettingsEntry(row))) << Str_ToUtf8(row.key);
  }
}

// The rule that a run holds the window's fields and the registry to is the options file's, value
// for value.
TEST(SettingRule, IsTheOptionsFilesRule) {
  const std::tuple<WStringView, double, bool> cases[] = {
      {kKeyDocumentTextSize, 0, false},
      {kKeyDocumentTextSize, -3, false},
      {kKeyDocumentTextSize, 0.1, true},
      {kKeyDocumentTextSize, 900, true},
      // What the page cannot hold would be written as another number: 0, or 32767.
      {kKeyDocumentTextSize, 1e-31, false},
      {kKeyDocumentTextSize, 40000, false},
      {kKeyDocumentPageMediaBoxTop, 32767, true},
      {kKeyDocumentPageMediaBoxTop, 40000, false},
      {kKeyDocumentPageMediaBoxRight, 1e20, false},
      {kKeyDocumentWatermarkTextScale, 0, false},
      {kKeyConversionTextColumnsCount, 0, false},
      {kKeyConversionTextColumnsCount, 14, true},
      {kKeyConversionImagesCountH, 0, false},
      {kKeyDocumentTextLineWidth, 0, true},
      {kKeyDocumentTextLineWidth, -1, false},
      {kKeyDocumentTextAlign, 7, true},
      {kKeyDocumentTextAlign, 5, false},
      {kKeyDocumentTextRenderingMode, 8, false},
      {kKeyDocumentCompressionColorJpegQuality, 101, false},
      {kKeyExtractionTextPlainCodePage, 1252, true},
      {kKeyExtractionTextPlainCodePage, 7, false},
      {kKeyDocumentWatermarkOpacity, 140, true},
      // A number that the page holds, past what the writer can write, where a margin of -40000
      // was written as -32767 and set the text off the page.
      {kKeyDocumentPageMarginsLeft, -5, true},
      {kKeyDocumentPageMarginsLeft, -40000, false},
      {kKeyDocumentPagesNumberingOffsetsLeft, 40000, false},
      {kKeyDocumentWatermarkTextCharSpace, -40000, false},
  };
  for (const auto& [key, number, taken] : cases) {
    SCOPED_TRACE(Str_ToUtf8(Str_Format(W("%s %g"), key, number)));
    CSettingsEntry entry(RowOf(key));
    entry.Kind() == SettingKind::kReal ? entry.SetReal(number)
                                       : entry.SetInt(static_cast<int32_t>(number));
    EXPECT_EQ(Set_HoldsTakenValue(entry), taken);
    EXPECT_EQ(FileTakes(key, number), taken);
  }
  CSettingsEntry size(RowOf(kKeyDocumentTextSize));
  size.SetReal(NAN);
  EXPECT_FALSE(Set_HoldsTakenValue(size));
  EXPECT_EQ(Set_DescribeTaken(RowOf(kKeyDocumentTextSize)),
            L"It takes a number from 0.001 to 32767.");
  EXPECT_EQ(Set_DescribeTaken(RowOf(kKeyDocumentPageMediaBoxTop)),
            L"It takes a length from -32767 to 32767 points.");
  EXPECT_EQ(Set_DescribeTaken(RowOf(kKeyDocumentPageMarginsLeft)),
            L"It takes a length from -32767 to 32767 points.");
  EXPECT_EQ(Set_DescribeTaken(RowOf(kKeyConversionTextColumnsCount)),
            L"It takes a number of 1 or more.");
  EXPECT_EQ(Set_DescribeTaken(RowOf(kKeyDocumentTextAlign)),
            L"It takes one of: Left, Center, Right, Justify, FullJustify.");
  EXPECT_EQ(Set_DescribeTaken(RowOf(kKeyDocumentTextColor)),
            L"It takes a number from 0 to 16777215.");
}

// A whole number past 32 bits would be another number: 2^32 - 1 the page number -1.
TEST(SettingRule, NamesAWholeNumberPastWhatItHoldsWithItsRange) {
  constexpr const char* kWhole = "It takes a whole number from -2147483648 to 2147483647.";
  const std::tuple<WStringView, WStringView, const char*> cases[] = {
      {kKeyDocumentPagesNumberingStartAt, W("2147483647"), nullptr},
      {kKeyDocumentPagesNumberingStartAt, W("-2147483648"), nullptr},
      {kKeyDocumentPagesNumberingStartAt, W("2147483648"), kWhole},
      {kKeyDocumentPagesNumberingStartAt, W("4294967295"), kWhole},
      {kKeyDocumentPagesNumberingStartAt, W("100000000000000000000"), kWhole},
      {kKeyDocumentWatermarkOpacity, W("4294967295"), kWhole},
      {kKeyDocumentTextColor, W("4294967295"), "It takes a number from 0 to 16777215."},
  };
  for (const auto& [key, text, said] : cases) {
    SCOPED_TRACE(Str_ToUtf8(Str_Format(W("%s=%s"), key, text)));
    CSettingsTree settings;
    settings.Register(W("Document"));
    const size_t dot = key.rfind('.');
    CIniReader file;
    file.Parse(Str_Format(W("[%s]\n%s=%s\n"), key.substr(0, dot), key.substr(dot + 1), text));
    std::string messages;
    COptionsFile(&settings, W("o.ini"), [&](WStringView line) {
      messages += Str_ToUtf8(line);
    }).Apply(file);
    if (!said) {
      EXPECT_EQ(messages, "");
      EXPECT_EQ(Str_Format(W("%d"), settings.GetInt(key)), text);
      continue;
    }
    EXPECT_THAT(messages, testing::HasSubstr(std::string("has bad value. ") + said));
    EXPECT_EQ(settings.GetInt(key), RowOf(key).integer);
  }
}

// Every number of the schema that has a range, at its ends and one past them: the options file, a
// field of the window and a value kept in the registry take or refuse it alike, and the file names
// what the key takes. Boxes are left out, as their edges are also judged against each other.
TEST(SettingRule, HoldsEveryRangeAtItsEndsAlikeByEveryDoor) {
  const CScopeExit clean([] {
    RegDeleteTreeW(HKEY_CURRENT_USER,
                   App_JoinRegistryPath({kAppRegistryKey, W("Settings"), kKeptTool}).c_str());
  });
  size_t checked = 0;
  for (const SettingsSchemaEntry& row : SettingsSchema()) {
    const bool number = row.kind == SettingKind::kInteger || row.kind == SettingKind::kReal;
    if (!number || row.range.use != RangeUse::kRefused || row.key.starts_with(W("Application.")) ||
        row.key.starts_with(W("Document.Page.")) || row.key.starts_with(W("LastSelected")))
      continue;
    ++checked;
    const double step = row.kind == SettingKind::kInteger ? 1 : 0.5;
    std::vector<double> numbers = {row.range.lowest, row.range.lowest - step};
    if (row.range.highest != HUGE_VAL)
      numbers.insert(numbers.end(), {row.range.highest, row.range.highest + step});
    for (const double value : numbers) {
      if (row.kind == SettingKind::kInteger && (value < INT32_MIN || value > INT32_MAX)) continue;
      const WString text = Str_Format(W("%.15g"), value);
      SCOPED_TRACE(Str_ToUtf8(Str_Format(W("%s=%s"), row.key, text)));
      CSettingsEntry entry(row);
      row.kind == SettingKind::kReal ? entry.SetReal(value)
                                     : entry.SetInt(static_cast<int32_t>(value));
      const bool taken = Set_HoldsTakenValue(entry);
      EXPECT_EQ(FileTakes(row.key, text), taken);
      EXPECT_EQ(FieldTakes(row, text), taken);
      EXPECT_EQ(KeptTakes(row, value), taken);
      // The same value given twice, once in quotes, is one value; another one is named.
      EXPECT_EQ(FileSays(row.key, {text, W("\"") + text + W("\"")}).first, taken);
      if (taken) {
        const WString other =
            Str_Format(W("%.15g"), value == row.range.lowest ? value + step : value - step);
        EXPECT_THAT(FileSays(row.key, {text, other}).second, testing::HasSubstr("given again"));
      }
    }
    // No number, or a number that no key takes as written: a unit beside it, an exponent, a
    // decimal comma, infinity, or a number that no double holds.
    const WString too_long = W("1") + WString(400, '0');
    for (const WStringView text : std::initializer_list<WStringView>{
             W("nan"), W("inf"), W("-inf"), W("mm12"), W("12mm"), W("12 mm"), W("1e3"), W("1,5"),
             W("1 000"), WStringView(too_long)}) {
      SCOPED_TRACE(Str_ToUtf8(Str_Format(W("%s=%s"), row.key, text)));
      EXPECT_FALSE(FileTakes(row.key, text));
      EXPECT_FALSE(FieldTakes(row, text));
    }
    // Nothing, a blank, quotes that do not pair, and numbers past 32 bits or past any page.
    for (const WStringView text : std::initializer_list<WStringView>{
             W(""), W(" "), W("\"12"), W("12\""), W("\"1\"2\""), W("\"\""), W("2147483648"),
             W("4294967296"), W("-2147483649"), W("100000000000000000000")}) {
      SCOPED_TRACE(Str_ToUtf8(Str_Format(W("%s=%s"), row.key, text)));
      EXPECT_EQ(FileTakes(row.key, text), FieldTakes(row, text));
    }
    // What the registry can hold of them: a real kept as NaN or infinity.
    if (row.kind == SettingKind::kReal) {
      for (const double kept : {double(NAN), HUGE_VAL, -HUGE_VAL})
        EXPECT_FALSE(KeptTakes(row, kept)) << Str_ToUtf8(row.key) << " " << kept;
    }
  }
  EXPECT_GT(checked, 40u);
}

TEST(SettingRule, RefusesAValueThatTheRegistryCouldNotRead) {
  CSettingsEntry entry(RowOf(kKeyDocumentTextSize));
  entry.MarkUnread();
  EXPECT_FALSE(Set_HoldsTakenValue(entry));
  // A record that writes back what it read leaves it so; another value is the user's.
  entry.SetReal(entry.GetReal());
  EXPECT_TRUE(entry.IsUnread());
  entry.SetReal(12);
  EXPECT_TRUE(Set_HoldsTakenValue(entry));
}

// The window names a refused setting as the manual's tables and an options file name it, so that
// the key can be found and given there.
TEST(SettingRule, NamesASettingAsAnOptionsFileDoes) {
  const std::pair<WStringView, WStringView> cases[] = {
      {kKeyDocumentTextSize, W("'Size' key of 'Document.Text' section has bad value. Why.")},
      {kKeyDocumentPageMediaBoxLeft,
       W("'MediaBox.Left' key of 'Document.Page' section has bad value. Why.")},
      {kKeyGeneralUnits, W("'Units' key of 'General' section has bad value. Why.")},
      {W("General.Destination.FileName"),
       W("'Destination.FileName' key of 'General' section has bad value. Why.")},
      {W("Single"), W("'Single' key has bad value. Why.")},
  };
  for (const auto& [key, said] : cases)
    EXPECT_EQ(Set_DescribeBadValue(Set_NameAsKey(key), W("Why.")), said) << Str_ToUtf8(key);
}

}  // namespace
