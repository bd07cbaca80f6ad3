#include "tools-app/settings/settings_tree.h"

#include "base/text/string_util.h"

namespace {

constexpr WStringView kApplicationGroup = W("Application");

// Refuses every value, so sharing it is safe.
CSettingsEntry& NullEntry() {
  static constexpr SettingsSchemaEntry kRow;
  static CSettingsEntry entry(kRow);
  return entry;
}

}  // namespace

bool CSettingsTree::Register(WStringView prefix) {
  bool found = false;
  for (const SettingsSchemaEntry& row : SettingsSchema()) {
    if (!Set_KeyMatches(prefix, row.key, false)) continue;
    found = true;
    WString upper_key = Str_ToUpper(row.key);
    if (by_upper_key_.contains(upper_key)) continue;
    by_upper_key_.emplace(std::move(upper_key), &entries_.emplace_back(row));
  }
  return found;
}

CSettingsEntry& CSettingsTree::GetEntry(WStringView key) {
  const auto place = by_upper_key_.find(Str_ToUpper(key));
  return place == by_upper_key_.end() ? NullEntry() : *place->second;
}

const CSettingsEntry& CSettingsTree::GetEntry(WStringView key) const {
  return const_cast<CSettingsTree*>(this)->GetEntry(key);
}

std::vector<CSettingsEntry*> CSettingsTree::FindGroup(WStringView key) {
  std::vector<CSettingsEntry*> group;
  for (CSettingsEntry& entry : entries_) {
    if (key.empty() || Set_KeyMatches(key, entry.Key(), false)) group.push_back(&entry);
  }
  return group;
}

bool Set_KeyMatches(WStringView prefix, WStringView key, bool exact) {
  const bool ends_part = key.size() == prefix.size() ||
                         (!exact && key.size() > prefix.size() && key[prefix.size()] == '.');
  return ends_part && Str_StartsWithNoCase(key, prefix);
}

CSettingsTree& App_GetSettings() {
  static CSettingsTree root;
  [[maybe_unused]] static const bool registered = root.Register(kApplicationGroup);
  return root;
}
