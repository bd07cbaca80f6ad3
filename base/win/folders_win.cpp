#include "base/win/folders.h"

#include "base/text/path.h"
#include "base/win/scoped_handle.h"

bool FolderEntry::IsFolder() const { return attributes & FILE_ATTRIBUTE_DIRECTORY; }

bool FolderEntry::IsLink() const { return attributes & FILE_ATTRIBUTE_REPARSE_POINT; }

std::vector<FolderEntry> File_ListFolder(WStringView folder) {
  std::vector<FolderEntry> entries;
  File_ReadFolder(folder, &entries);
  return entries;
}

ErrCode File_ReadFolder(WStringView folder, std::vector<FolderEntry>* entries) {
  entries->clear();
  WIN32_FIND_DATAW data;
  const CScopedFindHandle search(FindFirstFileExW(Path_Join(folder, L"*").c_str(),
                                                  FindExInfoStandard, &data, FindExSearchNameMatch,
                                                  nullptr, 0));
  // The root of a drive holds no "." entry, so an empty one finds nothing.
  if (!search) return GetLastError() == ERROR_FILE_NOT_FOUND ? kOk : Err_LastSystemError();
  for (bool found = true; found; found = FindNextFileW(search.Get(), &data)) {
    const WStringView name = data.cFileName;
    if (name != L"." && name != L"..")
      entries->push_back({WString(name), data.dwFileAttributes, data.cAlternateFileName});
  }
  return kOk;
}

WString File_GetProgramFolder() {
  constexpr DWORD kLongestPath = 32768;
  WString path(kLongestPath, 0);
  path.resize(GetModuleFileNameW(nullptr, path.data(), kLongestPath));
  return WString(Path_Folder(path));
}
