#pragma once

// A record lists its keys once, in a function template that takes a reader or a writer:
//   void Transfer(auto&& field, auto& font) { field(kKeyDocumentFontName, font.name); }

#include <type_traits>

#include "tools-app/model/records/settings_scope.h"
#include "tools-app/settings/settings_tree.h"

// Redirects the keys of one group to another group of the same shape.
struct KeyRebase {
  WStringView from;
  WStringView to;

  WString operator()(WStringView key) const { return WString(to).append(key.substr(from.size())); }
};

class CSettingsReader {
 public:
  explicit CSettingsReader(const CSettingsTree& settings, KeyRebase rebase = {})
      : settings_(settings), rebase_(rebase) {}
  // For a record of the tool that, in the global scope, lives in the root tree.
  CSettingsReader(const CSettingsTree& settings, SettingsScope scope, KeyRebase to_global)
      : CSettingsReader(scope == SettingsScope::kGlobal ? App_GetSettings() : settings,
                        scope == SettingsScope::kGlobal ? to_global : KeyRebase()) {}

  template <typename T>
  void operator()(WStringView key, T& field) const {
    const CSettingsEntry& entry = settings_.GetEntry(rebase_(key));
    if constexpr (std::is_same_v<T, double>) {
      field = entry.GetReal();
    } else if constexpr (std::is_same_v<T, WString>) {
      field = entry.GetText();
    } else if constexpr (std::is_same_v<T, Bytes>) {
      field = ToBytes(entry.GetBinary());
    } else {
      field = static_cast<T>(entry.GetInt());
    }
  }

  // One bit of a field as a yes-or-no setting.
  void operator()(WStringView key, uint32_t& flags, uint32_t bit) const {
    flags = settings_.GetBool(rebase_(key)) ? flags | bit : flags & ~bit;
  }

 private:
  const CSettingsTree& settings_;
  KeyRebase rebase_;
};

class CSettingsWriter {
 public:
  explicit CSettingsWriter(CSettingsTree& settings, KeyRebase rebase = {})
      : settings_(settings), rebase_(rebase) {}
  CSettingsWriter(CSettingsTree& settings, SettingsScope scope, KeyRebase to_global)
      : CSettingsWriter(scope == SettingsScope::kGlobal ? App_GetSettings() : settings,
                        scope == SettingsScope::kGlobal ? to_global : KeyRebase()) {}

  template <typename T>
  void operator()(WStringView key, const T& field) const {
    CSettingsEntry& entry = settings_.GetEntry(rebase_(key));
    if constexpr (std::is_same_v<T, double>) {
      entry.SetReal(field);
    } else if constexpr (std::is_same_v<T, WString>) {
      entry.SetText(field);
    } else if constexpr (std::is_same_v<T, Bytes>) {
      entry.SetBinary(field);
    } else {
      entry.SetInt(static_cast<int32_t>(field));
    }
  }

  void operator()(WStringView key, uint32_t flags, uint32_t bit) const {
    (*this)(key, (flags & bit) != 0);
  }

 private:
  CSettingsTree& settings_;
  KeyRebase rebase_;
};

// Any stored value but "global" means the tool's own.
inline SettingsScope Set_ReadScope(const CSettingsTree& settings, WStringView key) {
  return settings.GetBool(key) ? SettingsScope::kPrivate : SettingsScope::kGlobal;
}
