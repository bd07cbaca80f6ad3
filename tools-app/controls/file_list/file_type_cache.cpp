#include "tools-app/controls/file_list/file_type_cache.h"

#include "base/text/string_util.h"
#include "resources/pdfkorrin3/icons.h"
// After windows.h.
#include <shellapi.h>

namespace {

constexpr size_t kLongestShownExtension = 16;

// Asks about a name only: no file is touched.
bool QueryShell(const std::wstring& extension, UINT what, SHFILEINFOW* info) {
  return SHGetFileInfoW((L"file." + extension).c_str(), FILE_ATTRIBUTE_NORMAL, info, sizeof(*info),
                        SHGFI_USEFILEATTRIBUTES | what) != 0;
}

bool IsRegistered(const std::wstring& extension) {
  wchar_t identifier[MAX_PATH] = {};
  DWORD size = sizeof(identifier);
  RegGetValueW(HKEY_CLASSES_ROOT, (L"." + extension).c_str(), nullptr, RRF_RT_REG_SZ, nullptr,
               identifier, &size);
  return !extension.empty() && identifier[0];
}

FileTypeEntry ReadType(const std::wstring& extension) {
  FileTypeEntry entry = {
      extension.empty() ? L"Unknown" : extension.substr(0, kLongestShownExtension) + L" File"};
  if (!IsRegistered(extension)) return entry;
  SHFILEINFOW info = {};
  if (QueryShell(extension, SHGFI_TYPENAME, &info) && info.szTypeName[0])
    entry.type_name = info.szTypeName;
  if (QueryShell(extension, SHGFI_ICON | SHGFI_SMALLICON, &info))
    entry.small_icon.Reset(info.hIcon);
  if (QueryShell(extension, SHGFI_ICON | SHGFI_LARGEICON, &info))
    entry.large_icon.Reset(info.hIcon);
  return entry;
}

}  // namespace

HICON FileTypeEntry::SmallIcon() const {
  return small_icon ? small_icon.Get() : Ui_GetIcon(IDI_UNKNOWN_FILE, kSmallSize);
}

HICON FileTypeEntry::LargeIcon() const {
  return large_icon ? large_icon.Get() : Ui_GetIcon(IDI_UNKNOWN_FILE, kLargeSize);
}

CFileTypeCache& CFileTypeCache::Instance() {
  static CFileTypeCache cache;
  return cache;
}

const FileTypeEntry& CFileTypeCache::Lookup(std::wstring_view extension) {
  const std::wstring key = Str_ToUpper(extension);
  const auto known = entries_.find(key);
  return known != entries_.end() ? known->second : entries_[key] = ReadType(key);
}
