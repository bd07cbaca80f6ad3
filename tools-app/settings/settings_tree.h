#pragma once

#include <deque>
#include <unordered_map>

#include "tools-app/settings/keys.h"
#include "tools-app/settings/settings_entry.h"

enum class SettingsRoot { kUser, kMachine };

// The settings of one owner: the application, or a tool. Keys match in any case. A key that the
// tree does not hold reads as 0 or as empty and refuses every value.
class CSettingsTree {
 public:
  CSettingsTree() = default;
  CSettingsTree(const CSettingsTree&) = delete;
  CSettingsTree& operator=(const CSettingsTree&) = delete;

  // Adds the schema's rows under the prefix; false when there are none.
  bool Register(WStringView prefix);

  // An entry of kind kNull for an unknown key.
  CSettingsEntry& GetEntry(WStringView key);
  const CSettingsEntry& GetEntry(WStringView key) const;
  // The entries that equal or continue the key, in the schema's order; all for an empty key.
  std::vector<CSettingsEntry*> FindGroup(WStringView key);

  // T may be any integer, bool or enumeration.
  template <typename T = int32_t>
  T GetInt(WStringView key) const {
    return static_cast<T>(GetEntry(key).GetInt());
  }
  bool GetBool(WStringView key) const { return GetInt<bool>(key); }
  double GetReal(WStringView key) const { return GetEntry(key).GetReal(); }
  const WString& GetText(WStringView key) const { return GetEntry(key).GetText(); }
  ByteSpan GetBinary(WStringView key) const { return GetEntry(key).GetBinary(); }

  template <typename T>
  bool SetInt(WStringView key, T value) {
    return GetEntry(key).SetInt(static_cast<int32_t>(value));
  }
  bool SetReal(WStringView key, double value) { return GetEntry(key).SetReal(value); }
  bool SetText(WStringView key, WStringView text) { return GetEntry(key).SetText(text); }
  bool SetBinary(WStringView key, ByteSpan bytes) { return GetEntry(key).SetBinary(bytes); }

  // The registry. `subkey` is a tool's internal name, or empty for the application; an empty
  // prefix means all entries. Hold a CSettingsLock meanwhile. These give false when the tree has no
  // such entry or nothing can be written; a value that is not stored leaves its entry alone.
  bool LoadAll(WStringView prefix, WStringView subkey, SettingsRoot root);
  bool LoadOne(WStringView key, WStringView subkey, SettingsRoot root);
  bool LoadUser(WStringView subkey = {}) { return LoadAll({}, subkey, SettingsRoot::kUser); }
  // Saving all of a tool's entries also removes the stored ones that it no longer has.
  bool SaveAll(WStringView prefix, WStringView subkey, SettingsRoot root);
  bool SaveOne(WStringView key, WStringView subkey, SettingsRoot root);
  bool SaveUser(WStringView subkey = {}) { return SaveAll({}, subkey, SettingsRoot::kUser); }

 private:
  std::deque<CSettingsEntry> entries_;
  std::unordered_map<WString, CSettingsEntry*> by_upper_key_;
};

// The key below which the program keeps all that it stores in the registry.
inline constexpr WStringView kAppRegistryKey = W("Software\\Morvane Software\\PDFVarnel3");

// Whether the key equals the prefix or, unless `exact`, continues it behind a dot.
bool Set_KeyMatches(WStringView prefix, WStringView key, bool exact);

// The root tree, which holds the "Application" group that all tools share.
CSettingsTree& App_GetSettings();
