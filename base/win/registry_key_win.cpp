#include "base/win/registry_key.h"

CRegistryKey CRegistryKey::OpenToRead(HKEY parent, const WString& path) {
  CRegistryKey opened;
  RegOpenKeyExW(parent, path.c_str(), 0, KEY_READ, opened.key_.Receive());
  return opened;
}

CRegistryKey CRegistryKey::Create(HKEY parent, const WString& path) {
  CRegistryKey created;
  RegCreateKeyExW(parent, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_READ | KEY_WRITE,
                  nullptr, created.key_.Receive(), nullptr);
  return created;
}

std::optional<uint32_t> CRegistryKey::ReadNumber(const wchar_t* name) const {
  uint32_t value = 0;
  DWORD size = sizeof(value);
  if (RegGetValueW(Get(), nullptr, name, RRF_RT_DWORD, nullptr, &value, &size) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  return value;
}

bool CRegistryKey::HasValue(const wchar_t* name) const {
  return RegGetValueW(Get(), nullptr, name, RRF_RT_ANY, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
}

std::optional<WString> CRegistryKey::ReadText(const wchar_t* name) const {
  WString text;
  DWORD size = MAX_PATH * sizeof(wchar_t);
  LSTATUS status = ERROR_MORE_DATA;
  while (status == ERROR_MORE_DATA) {
    text.assign(size / sizeof(wchar_t) + 1, L'\0');
    size = text.size() * sizeof(wchar_t);
    status = RegGetValueW(Get(), nullptr, name, RRF_RT_REG_SZ, nullptr, text.data(), &size);
  }
  if (status != ERROR_SUCCESS) return std::nullopt;
  return text.c_str();
}

void CRegistryKey::WriteNumber(const wchar_t* name, uint32_t value) const {
  RegSetValueExW(Get(), name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value));
}

void CRegistryKey::DeleteValue(const wchar_t* name) const { RegDeleteValueW(Get(), name); }

void CRegistryKey::WriteText(const wchar_t* name, const WString& text) const {
  RegSetValueExW(Get(), name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                 (text.size() + 1) * sizeof(wchar_t));
}
