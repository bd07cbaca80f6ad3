#include "tools-app/settings/settings_entry.h"

#include <algorithm>
#include <cmath>

#include "base/text/string_util.h"
#include "base/win/windows.h"

#include <shlobj.h>

CSettingsEntry::CSettingsEntry(const SettingsSchemaEntry& row)
    : row_(&row), integer_(row.integer), real_(row.real), text_(row.text) {
  if (row.flags & kSettingDocumentsFolder) text_ = App_GetMyDocumentsFolder();
}

bool CSettingsEntry::HoldsDefault() const {
  constexpr double kSameReal = 0.01;
  const CSettingsEntry fresh(Row());
  return integer_ == fresh.integer_ && std::abs(real_ - fresh.real_) < kSameReal &&
         text_ == fresh.text_ && binary_ == fresh.binary_;
}

bool CSettingsEntry::SetInt(int32_t value) {
  if (Kind() != SettingKind::kInteger) return SetReal(value);
  refused_text_ = false;
  unread_ = unread_ && value == integer_;
  integer_ = value;
  return assigned_ = true;
}

bool CSettingsEntry::SetReal(double value) {
  if (Kind() != SettingKind::kReal) return false;
  refused_text_ = false;
  unread_ = unread_ && value == real_;
  real_ = value;
  return assigned_ = true;
}

bool CSettingsEntry::SetText(WStringView text) {
  if (Kind() == SettingKind::kText) {
    refused_text_ = false;
    unread_ = unread_ && text == text_;
    text_ = text;
    return assigned_ = true;
  }
  for (const SettingsValueName& name : row_->value_names) {
    if (Str_EqualsNoCase(name.name, text)) return SetInt(name.value);
  }
  return false;
}

bool CSettingsEntry::SetBinary(ByteSpan bytes) {
  if (Kind() != SettingKind::kBinary) return false;
  refused_text_ = false;
  unread_ = unread_ && std::ranges::equal(bytes, binary_);
  binary_ = ToBytes(bytes);
  return assigned_ = true;
}

WString App_GetSpecialFolder(int csidl) {
  WChar path[MAX_PATH];
  return SUCCEEDED(SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path)) ? path
                                                                                        : L"";
}

WString App_GetMyDocumentsFolder() {
  static const WString folder = App_GetSpecialFolder(CSIDL_PERSONAL);
  return folder;
}
