#pragma once

#include <string>
#include <unordered_map>

#include "ui/draw/icons.h"

struct FileTypeEntry {
  static constexpr int kSmallSize = 16;
  static constexpr int kLargeSize = 32;

  // Our own pictures for a type that the shell has none for.
  HICON SmallIcon() const;
  HICON LargeIcon() const;

  std::wstring type_name;
  CScopedIcon small_icon;
  CScopedIcon large_icon;
};

// The shell's names and icons of file types, each read once. For the window thread only.
class CFileTypeCache {
 public:
  static CFileTypeCache& Instance();

  // The extension has no dot and matches in any case. The entry lasts as long as the cache.
  const FileTypeEntry& Lookup(std::wstring_view extension);

 private:
  std::unordered_map<std::wstring, FileTypeEntry> entries_;
};
