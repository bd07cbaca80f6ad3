#include <gmock/gmock.h>

#include <algorithm>

#include "base/text/format.h"
#include "base/text/string_util.h"
#include "base/text/unicode.h"
#include "tools-app/settings/command_line/options_file.h"

namespace {

// The groups that the tools register between them.
constexpr WStringView kToolGroups[] = {W("General"), W("Document"), W("Conversion"),
                                       W("Extraction"), W("Send")};

struct Outcome {
  std::string messages;
  bool guarded_fault = false;
  bool sending_fault = false;
};

// Sets one setting from a file that gives it as its section and last part.
Outcome Apply(CSettingsTree* settings, WStringView key, WStringView value) {
  const size_t dot = key.rfind('.');
  CIniReader file;
  file.Parse(Str_Format(W("[%s]\n%s=%s\n"), key.substr(0, dot), key.substr(dot + 1), value));
  Outcome outcome;
  COptionsFile options(settings, W("o.ini"),
                       [&](WStringView line) { outcome.messages += Str_ToUtf8(line) + "\n"; });
  options.Apply(file);
  outcome.guarded_fault = options.HasGuardedFault();
  outcome.sending_fault = options.HasSendingFault();
  return outcome;
}

bool IsYesNo(const SettingsSchemaEntry& row) {
  return std::ranges::any_of(row.value_names,
                             [](const SettingsValueName& name) { return name.name == L"Enable"; });
}

// Every choice of the schema: an options file takes the numbers of its names and nothing else, so
// that a number past them cannot give a choice that nobody asked for. The cases come from the
// schema, so a key added later is checked too.
TEST(OptionsFile, TakesOnlyTheNumbersThatAChoiceNames) {
  CSettingsTree settings;
  for (const WStringView group : kToolGroups) settings.Register(group);
  // JPEG 2000 takes a later version than the default.
  settings.SetText(kKeyDocumentGeneralVersion, W("1.5"));
  size_t checked = 0;
  for (const SettingsSchemaEntry& row : SettingsSchema()) {
    if (row.kind != SettingKind::kInteger || row.value_names.empty() ||
        row.range.use != RangeUse::kAny || (row.flags & kSettingCodePage) ||
        settings.GetEntry(row.key).Kind() == SettingKind::kNull)
      continue;
    SCOPED_TRACE(Str_ToUtf8(row.key));
    ++checked;
    const CSettingsEntry before = settings.GetEntry(row.key);
    const auto [lowest, highest] = std::ranges::minmax(
        row.value_names, {}, [](const SettingsValueName& name) { return name.value; });
    for (const int32_t value : {highest.value + 1, lowest.value - 1}) {
      const Outcome outcome = Apply(&settings, row.key, Str_Format(W("%d"), value));
      EXPECT_THAT(outcome.messages, testing::HasSubstr("has bad value."));
      EXPECT_EQ(settings.GetInt(row.key), before.GetInt());
      EXPECT_EQ(outcome.guarded_fault, Str_StartsWithNoCase(row.key, W("Document.Security.")));
    }
    EXPECT_THAT(Apply(&settings, row.key, {}).messages, testing::HasSubstr("has bad value."));
    for (const SettingsValueName& name : row.value_names) {
      // A name that is a number, such as "1.5", is a name first.
      if (name.name.find('.') != name.name.npos) continue;
      EXPECT_EQ(Apply(&settings, row.key, Str_Format(W("%d"), name.value)).messages, "");
      EXPECT_EQ(settings.GetInt(row.key), name.value);
    }
    settings.GetEntry(row.key) = before;
  }
  EXPECT_GT(checked, 100u);
}

// Yes and no are 1 and 0, also in the keys that take no names.
TEST(OptionsFile, TakesOnlyZeroAndOneForYesOrNo) {
  CSettingsTree settings;
  for (const WStringView group : kToolGroups) settings.Register(group);
  for (const SettingsSchemaEntry& row : SettingsSchema()) {
    const bool numbers_only = row.value_names.empty() && row.range.use == RangeUse::kRefused &&
                              row.range.lowest == 0 && row.range.highest == 1;
    if (!(IsYesNo(row) || numbers_only) || settings.GetEntry(row.key).Kind() == SettingKind::kNull)
      continue;
    SCOPED_TRACE(Str_ToUtf8(row.key));
    for (const WStringView bad : {W("2"), W("-1"), W("0.5"), W("\"\""), W("Yess")})
      EXPECT_THAT(Apply(&settings, row.key, bad).messages, testing::HasSubstr("has bad value."));
    EXPECT_EQ(settings.GetInt(row.key), row.integer);
    const WStringView yes = numbers_only ? W("1") : W("yes");
    const WStringView no = numbers_only ? W("0") : W("Ignore");
    EXPECT_EQ(Apply(&settings, row.key, yes).messages + Apply(&settings, row.key, W("1")).messages,
              "");
    EXPECT_EQ(settings.GetInt(row.key), 1);
    EXPECT_EQ(Apply(&settings, row.key, no).messages, "");
    EXPECT_EQ(settings.GetInt(row.key), 0);
  }
}

// One quoting rule for every text of the schema: inside quotes a quote is written twice, and a
// quote that does not pair is a bad value whatever the key. Quotes around a part alone keep the
// text as written, except in a password or the protection, where they would make one nobody typed.
TEST(OptionsFile, ReadsTheQuotesOfEveryTextByOneRule) {
  CSettingsTree settings;
  for (const WStringView group : kToolGroups) settings.Register(group);
  constexpr WStringView kUnpaired[] = {W("ab\"c"),  W("\"a\"b\""), W("\"ab\"c\""),
                                       W("\"\"\""), W("p\"w"),     W("\"ab\"\"")};
  size_t secrets = 0;
  for (const SettingsSchemaEntry& row : SettingsSchema()) {
    if (row.kind != SettingKind::kText || settings.GetEntry(row.key).Kind() == SettingKind::kNull)
      continue;
    SCOPED_TRACE(Str_ToUtf8(row.key));
    const bool strict =
        (row.flags & kSettingSecret) || Str_StartsWithNoCase(row.key, W("Document.Security."));
    const bool stops = strict || Str_StartsWithNoCase(row.key, W("Send."));
    secrets += (row.flags & kSettingSecret) != 0;
    const WString before = settings.GetText(row.key);
    for (const WStringView value : kUnpaired) {
      const Outcome outcome = Apply(&settings, row.key, value);
      EXPECT_THAT(outcome.messages,
                  testing::HasSubstr("has bad value: a quote in it is not closed"));
      EXPECT_EQ(outcome.guarded_fault || outcome.sending_fault, stops) << Str_ToUtf8(value);
      EXPECT_EQ(settings.GetText(row.key), before);
    }
    // What the text holds is up to the key; a plain text takes the quotes as here.
    if (row.flags & (kSettingCodePage | kSettingPageRanges)) continue;
    const Outcome doubled = Apply(&settings, row.key, W("\"Say \"\"hi\"\"\""));
    EXPECT_EQ(doubled.messages, "");
    EXPECT_EQ(settings.GetText(row.key), W("Say \"hi\""));
    const Outcome part = Apply(&settings, row.key, W("a\"b\"c"));
    EXPECT_EQ(part.messages.find("has bad value. It stands between quotes whole or not at all") !=
                  std::string::npos,
              strict)
        << part.messages;
    EXPECT_EQ(settings.GetText(row.key), strict ? W("Say \"hi\"") : W("a\"b\"c"));
    settings.GetEntry(row.key) = CSettingsEntry(row);
  }
  EXPECT_GE(secrets, 7u);
}

// Two different letters next to each other swapped, the commonest slip, from the middle on; a
// word without such letters gets one more.
WString Slip(WStringView word) {
  WString slipped(word);
  for (size_t n = 0; n + 1 < slipped.size(); ++n) {
    const size_t i = (slipped.size() / 2 + n) % (slipped.size() - 1);
    if (slipped[i] == slipped[i + 1]) continue;
    std::swap(slipped[i], slipped[i + 1]);
    return slipped;
  }
  return slipped + W("x");
}

// Each setting of the schema misspelt in its key and in its section: a slip in a name of the
// protection or the signature stops the run, and one in any other name does not.
TEST(OptionsFile, StopsTheRunForAMisspeltProtectionAlone) {
  CSettingsTree settings;
  for (const WStringView group : kToolGroups) settings.Register(group);
  size_t guarded = 0;
  for (const SettingsSchemaEntry& row : SettingsSchema()) {
    if (settings.GetEntry(row.key).Kind() == SettingKind::kNull) continue;
    const bool is_protection = Str_StartsWithNoCase(row.key, W("Document.Security."));
    guarded += is_protection;
    const std::vector<WStringView> parts = Str_Split(row.key, W("."));
    const size_t dot = row.key.rfind('.');
    const WString section(row.key.substr(0, dot));
    // The section's slip goes into its word that the protection's names have.
    const size_t slipped_part = is_protection ? 1 : parts.size() - 2;
    WString slipped_section;
    for (size_t i = 0; i + 1 < parts.size(); ++i)
      slipped_section +=
          (i ? W(".") : W("")) + (i == slipped_part ? Slip(parts[i]) : WString(parts[i]));
    const std::pair<WString, WString> kMisspelt[] = {
        {section, Slip(parts.back())},
        {slipped_section, WString(parts.back())},
    };
    for (const auto& [written_section, key] : kMisspelt) {
      const WString name = written_section + W(".") + key;
      SCOPED_TRACE(Str_ToUtf8(name));
      const Outcome outcome = Apply(&settings, name, W("1"));
      EXPECT_THAT(outcome.messages, testing::HasSubstr("is unknown."));
      EXPECT_EQ(outcome.guarded_fault, is_protection);
    }
  }
  EXPECT_GT(guarded, 40u);
}

}  // namespace
