#pragma once

#include <optional>

#include "base/types.h"
#include "base/win/scoped_handle.h"

// An open registry key, or none: then every value is missing and every write is dropped.
class CRegistryKey {
 public:
  static CRegistryKey OpenToRead(HKEY parent, const WString& path);
  static CRegistryKey Create(HKEY parent, const WString& path);

  explicit operator bool() const { return static_cast<bool>(key_); }
  HKEY Get() const { return key_.Get(); }

  // Nothing for a value that is missing or of another type.
  std::optional<uint32_t> ReadNumber(const wchar_t* name) const;
  std::optional<WString> ReadText(const wchar_t* name) const;
  // Whether the value is there, of any type.
  bool HasValue(const wchar_t* name) const;
  void WriteNumber(const wchar_t* name, uint32_t value) const;
  void WriteText(const wchar_t* name, const WString& text) const;
  void DeleteValue(const wchar_t* name) const;

 private:
  CScopedRegKey key_;
};
