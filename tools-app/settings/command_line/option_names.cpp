#include "tools-app/settings/command_line/option_names.h"

#include <algorithm>
#include <numeric>

#include "base/text/string_util.h"
#include "tools-app/settings/schema.h"
#include "tools-app/settings/settings_tree.h"

namespace {

// No tool takes these: they belong to the program as a whole.
constexpr WStringView kNotOptions[] = {W("Application"), W("LastSelectedWizard")};
constexpr WStringView kProtection = W("Document.Security");
// A slip of the keyboard rarely costs more than two letters.
constexpr size_t kMostSlips = 2;

bool IsOption(WStringView key) {
  return std::ranges::none_of(kNotOptions,
                              [&](WStringView group) { return Set_KeyMatches(group, key, false); });
}

// Insertions, deletions, changes and swaps of neighbours, ignoring case.
size_t Distance(WStringView first, WStringView second) {
  const WString a = Str_ToLower(first);
  const WString b = Str_ToLower(second);
  std::vector<std::vector<size_t>> d(a.size() + 1, std::vector<size_t>(b.size() + 1));
  for (size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
  std::iota(d[0].begin(), d[0].end(), 0);
  for (size_t i = 1; i <= a.size(); ++i) {
    for (size_t j = 1; j <= b.size(); ++j) {
      const size_t change = a[i - 1] == b[j - 1] ? 0 : 1;
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + change});
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
        d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
    }
  }
  return d[a.size()][b.size()];
}

// The protection's settings, and every section above them below the document's.
std::vector<WStringView> ProtectionNames() {
  std::vector<WStringView> names;
  for (const SettingsSchemaEntry& row : SettingsSchema()) {
    if (!Set_KeyMatches(kProtection, row.key, false)) continue;
    for (size_t dot = row.key.find('.', kProtection.size()); dot != row.key.npos;
         dot = row.key.find('.', dot + 1))
      names.push_back(row.key.substr(0, dot));
    names.push_back(row.key);
  }
  std::ranges::sort(names);
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}

// The parts of the protection's names that no other setting has, nor one like it, such as
// "Security" or "UserPassword": one of them in a wrong place still shows what the writer meant.
std::vector<WString> ProtectionWords() {
  std::vector<WString> protection, others;
  for (const SettingsSchemaEntry& row : SettingsSchema()) {
    if (!IsOption(row.key)) continue;
    std::vector<WString>& words = Set_KeyMatches(kProtection, row.key, false) ? protection : others;
    for (const WStringView part : Str_Split(row.key, W("."))) words.push_back(Str_ToLower(part));
  }
  // "Graphic" is one slip from "Graphics" of the pictures' settings.
  std::erase_if(protection, [&](const WString& word) {
    return std::ranges::any_of(others,
                               [&](const WString& other) { return Distance(word, other) <= 1; });
  });
  std::ranges::sort(protection);
  protection.erase(std::unique(protection.begin(), protection.end()), protection.end());
  return protection;
}

// A word alone is taken with one slip, a long one such as "UserPassword" with two, and a short
// one, such as "40" or "Graphic", only whole: a slip in it soon makes another word.
constexpr size_t kShortestSlipped = 8;
constexpr size_t kShortestTwiceSlipped = 12;

bool IsNearWord(WStringView part, const WString& word) {
  if (Str_EqualsNoCase(part, word)) return true;
  const size_t slips = word.size() >= kShortestTwiceSlipped ? kMostSlips
                       : word.size() >= kShortestSlipped    ? 1
                                                            : 0;
  return Distance(part, word) <= slips;
}

// Stems of words that name a protection or a signature whatever the words around them, such as
// "Protection" or "UserPasswd". Only the logins of sending have such words besides the
// protection, and a slip there protects no file.
constexpr WStringView kProtectionStems[] = {W("secur"),  W("protect"), W("encrypt"),
                                            W("passw"),  W("passwd"),  W("certif"),
                                            W("permis"), W("signat"),  W("signing")};
constexpr WStringView kSendingGroup = W("Send");

// Long stems are taken with one slip too, as in "Pasword", "Encript" or "Protekt".
constexpr WStringView kSlippedStems[] = {W("password"), W("encrypt"), W("protect")};
constexpr size_t kStemSlips = 1;

// The fewest insertions, deletions and changes that make the stem of some run of the text.
size_t DistanceWithin(WStringView stem, WStringView text) {
  std::vector<size_t> previous(text.size() + 1, 0), current(text.size() + 1);
  for (size_t i = 1; i <= stem.size(); ++i) {
    current[0] = i;
    for (size_t j = 1; j <= text.size(); ++j) {
      const size_t change = stem[i - 1] == text[j - 1] ? 0 : 1;
      current[j] = std::min({previous[j] + 1, current[j - 1] + 1, previous[j - 1] + change});
    }
    std::swap(previous, current);
  }
  return *std::ranges::min_element(previous);
}

bool HasProtectionStem(WStringView name) {
  const WString lower = Str_ToLower(name);
  const auto has = [&](WStringView stem) { return lower.find(stem) != lower.npos; };
  const auto has_slipped = [&](WStringView stem) {
    return DistanceWithin(stem, lower) <= kStemSlips;
  };
  return std::ranges::any_of(kProtectionStems, has) ||
         std::ranges::any_of(kSlippedStems, has_slipped);
}

// The sections of every other setting, which a section with a slip is taken for.
std::vector<WStringView> OtherSections() {
  std::vector<WStringView> sections;
  for (const SettingsSchemaEntry& row : SettingsSchema()) {
    if (!IsOption(row.key) || Set_KeyMatches(kProtection, row.key, false)) continue;
    for (size_t dot = row.key.find('.'); dot != row.key.npos; dot = row.key.find('.', dot + 1))
      sections.push_back(row.key.substr(0, dot));
  }
  std::ranges::sort(sections);
  sections.erase(std::unique(sections.begin(), sections.end()), sections.end());
  return sections;
}

bool IsNearOtherSection(WStringView section) {
  static const std::vector<WStringView> kSections = OtherSections();
  return std::ranges::any_of(
      kSections, [&](WStringView known) { return Distance(known, section) <= kMostSlips; });
}

bool IsNearProtectionName(WStringView name) {
  static const std::vector<WStringView> kNames = ProtectionNames();
  return std::ranges::any_of(kNames, [&](WStringView known) {
    return Set_KeyMatches(known, name, false) || Distance(known, name) <= kMostSlips;
  });
}

}  // namespace

bool Set_IsOptionName(WStringView name) {
  return std::ranges::any_of(SettingsSchema(), [&](const SettingsSchemaEntry& row) {
    return IsOption(row.key) && Set_KeyMatches(name, row.key, false);
  });
}

bool Set_IsNearProtection(WStringView name) {
  if (Set_KeyMatches(kSendingGroup, name, false)) return false;
  if (Set_KeyMatches(kProtection, name, false) || HasProtectionStem(name) ||
      IsNearProtectionName(name))
    return true;
  static const std::vector<WString> kWords = ProtectionWords();
  return std::ranges::any_of(Str_Split(name, W(".")), [&](WStringView part) {
    return std::ranges::any_of(kWords, [&](const WString& word) { return IsNearWord(part, word); });
  });
}

bool Set_IsProtectionKeyElsewhere(WStringView section, WStringView key) {
  const WString name = WString(section) + W(".") + WString(key);
  if (Set_KeyMatches(kSendingGroup, name, false)) return false;
  if (Set_IsNearProtection(name)) return true;
  // "[Document.Wtermarks]" is another setting's section with a slip, and its "Enable" is theirs.
  if (IsNearOtherSection(section)) return false;
  // Below the protection's own section its keys are taken whole: "Enable", "UserPassword",
  // "40.AllowChanging", "DigitalSign.Enable".
  const WString as_protection = WString(kProtection) + W(".") + WString(key);
  return std::ranges::any_of(SettingsSchema(), [&](const SettingsSchemaEntry& row) {
    return Set_KeyMatches(kProtection, row.key, false) && Str_EqualsNoCase(row.key, as_protection);
  });
}
