#include "base/win/folders.h"

#include "base/text/path.h"
#include "base/win/scoped_handle.h"

bool FolderEntry::IsFolder() const { return attributes & FILE_ATTRIBUTE_DIRECTORY; }

bool FolderEntry::IsLink() const { return attributes & FILE_ATTRIBUTE_REPARSE_POINT; }

std::vector<FolderEntry> File_ListFolder(WStringView folder) {
  std::vector<FolderEntry> entries;
  WIN32_FIND_DATAW data;
  const CScopedFindHandle search(FindFirstFileExW(Path_Join(folder, L"*").c_str(), FindExInfoBasic,
                                                  &data, FindExSearchNameMatch, nullptr, 0));
  for (bool found = bool(search); found; found = FindNextFileW(search.Get(), &data)) {
    const WStringView name = data.cFileName;
    if (name != L"." && name != L"..") entries.push_back({WString(name), data.dwFileAttributes});
  }
  return entries;
}

WString File_GetProgramFolder() {
  constexpr DWORD kLongestPath = 32768;
  WString path(kLongestPath, 0);
  path.resize(GetModuleFileNameW(nullptr, path.data(), kLongestPath));
  return WString(Path_Folder(path));
}
