#include "tools-app/settings/setting_rule.h"

#include <algorithm>
#include <cmath>

#include "base/text/format.h"
#include "base/text/secret_value.h"
#include "base/text/string_util.h"
#include "base/win/windows.h"
#include "tools-app/settings/command_line/ini_reader.h"

namespace {

bool IsNamedValue(const SettingsSchemaEntry& row, double number) {
  return std::ranges::any_of(row.value_names,
                             [&](const SettingsValueName& name) { return name.value == number; });
}

bool TakesCodePage(const SettingsSchemaEntry& row, double number) {
  return IsNamedValue(row, number) ||
         (number >= 1 && number <= UINT16_MAX && IsValidCodePage(static_cast<UINT>(number)));
}

// The names of the values, each value by its first name.
WString ListNames(const SettingsSchemaEntry& row) {
  WString list;
  std::vector<int32_t> named;
  for (const SettingsValueName& name : row.value_names) {
    if (std::ranges::find(named, name.value) != named.end()) continue;
    named.push_back(name.value);
    list.append(list.empty() ? W("") : W(", ")).append(name.name);
  }
  return list;
}

}  // namespace

bool Set_TakesNumber(const SettingsSchemaEntry& row, double number) {
  if (!std::isfinite(number) || row.range.Refuses(number)) return false;
  if (row.kind != SettingKind::kInteger) return true;
  if (row.flags & kSettingCodePage) return TakesCodePage(row, number);
  // A setting with value names takes the numbers of its names alone, unless its range says which
  // others it takes.
  return row.value_names.empty() || row.range.use != RangeUse::kAny || IsNamedValue(row, number);
}

bool Set_HoldsTakenValue(const CSettingsEntry& entry) {
  if (entry.IsUnread() || entry.HoldsRefusedText()) return false;
  switch (entry.Kind()) {
    case SettingKind::kInteger:
      return Set_TakesNumber(entry.Row(), entry.GetInt());
    case SettingKind::kReal:
      return Set_TakesNumber(entry.Row(), entry.GetReal());
    default:
      return true;
  }
}

std::optional<double> Set_ReadTypedNumber(WStringView text, SettingKind kind) {
  const IniValue value = CIniReader::ParseValue(text);
  if (value.numbers.size() != 1) return std::nullopt;
  const double number = value.numbers.front();
  if (kind != SettingKind::kInteger) return number;
  if (value.text.find('.') != value.text.npos || number < INT32_MIN || number > INT32_MAX)
    return std::nullopt;
  return number;
}

bool Set_TakesQuotedParts(const SettingsSchemaEntry& row) {
  return !(row.flags & kSettingSecret) && !Str_StartsWithNoCase(row.key, W("Document.Security."));
}

bool Set_IsSecret(const SettingsSchemaEntry& row, WStringView value) {
  if (value.empty()) return false;
  return (row.flags & kSettingSecret) ||
         ((row.flags & kSettingAddress) && value.find('@') != value.npos);
}

bool Set_IsSecretSwitch(WStringView name, WStringView value) {
  bool named = false;
  for (const SettingsSchemaEntry& row : SettingsSchema()) {
    const WStringView key = row.key;
    const bool ends_in = key.size() > name.size() && key[key.size() - name.size() - 1] == '.' &&
                         Str_EqualsNoCase(key.substr(key.size() - name.size()), name);
    if (!ends_in && !Str_EqualsNoCase(key, name)) continue;
    if (Set_IsSecret(row, value)) return true;
    named = true;
  }
  return !named && Str_NamesSecret(name, value);
}

WString Set_NameAsKey(WStringView key) {
  const size_t first = key.find('.');
  if (first == WStringView::npos) return Str_Format(W("'%s' key"), key);
  const size_t second = key.find('.', first + 1);
  // A key of two parts is its last under its first, as is any key of "General".
  const bool under_first =
      second == WStringView::npos || Str_EqualsNoCase(key.substr(0, first), W("General"));
  const size_t end = under_first ? first : second;
  return Str_Format(W("'%s' key of '%s' section"), key.substr(end + 1), key.substr(0, end));
}

WString Set_DescribeBadValue(WStringView named, WStringView why) {
  WString text = WString(named) + W(" has bad value.");
  if (!why.empty()) text.append(W(" ")).append(why);
  return text;
}

WString Set_DescribeTaken(const SettingsSchemaEntry& row) {
  const SettingsRange& range = row.range;
  if (row.kind == SettingKind::kText)
    return (row.flags & kSettingNotEmpty) ? W("It may not be empty.") : WString();
  if (row.flags & kSettingCodePage) return W("It takes the number of a Windows code page.");
  if (range.use == RangeUse::kRefused) {
    if (range.highest == HUGE_VAL)
      return Str_Format(range.above_lowest ? W("It takes a number above %.15g.")
                                           : W("It takes a number of %.15g or more."),
                        range.lowest);
    return Str_Format((row.flags & kSettingLength)
                          ? W("It takes a length from %.15g to %.15g points.")
                          : W("It takes a number from %.15g to %.15g."),
                      range.lowest, range.highest);
  }
  if (row.kind == SettingKind::kInteger && !row.value_names.empty())
    return Str_Format(W("It takes one of: %s."), ListNames(row));
  if (row.kind == SettingKind::kInteger)
    return Str_Format(W("It takes a whole number from %d to %d."), INT32_MIN, INT32_MAX);
  return W("It takes a finite number.");
}
