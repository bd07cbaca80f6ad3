#include "tools-app/controls/file_list/file_content.h"

#include <algorithm>
#include <set>

#include "base/text/path.h"
#include "base/text/string_util.h"
#include "base/win/scoped_handle.h"
#include "imaging/codecs/iqv_image.h"
#include "tools-app/settings/command_line/input_set.h"

namespace {

constexpr wchar_t kEveryFile[] = L"*.*";

// The one name of a folder, whichever way leads to it.
std::wstring CanonicalName(const std::wstring& folder) {
  const CScopedHandle handle(
      CreateFileW(folder.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                  nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  std::wstring name(
      handle ? GetFinalPathNameByHandleW(handle.Get(), nullptr, 0, VOLUME_NAME_NT) : 0, 0);
  if (name.empty()) return folder;
  name.resize(GetFinalPathNameByHandleW(handle.Get(), name.data(), static_cast<DWORD>(name.size()),
                                        VOLUME_NAME_NT));
  return name;
}

}  // namespace

std::vector<FileFilter> Ui_GetFileFilters(FileContent content) {
  const FileFilter all = {L"All Files (*.*)", kEveryFile};
  if (content == FileContent::kText) return {{L"Text Files (*.txt)", L"*.txt"}, all};
  if (content == FileContent::kDocuments) return {{L"PDF Documents (*.pdf)", L"*.pdf"}};
  if (content != FileContent::kImages) return {all};
  FileFilter images = {L"Image Files"};
  for (int32_t i = 0; i < IQV_GetCodecCount(); ++i)
    images.patterns.append(IQV_GetCodecFilter(i)) += L';';
  return {images};
}

CFileMatcher::CFileMatcher(FileContent content) {
  for (const FileFilter& filter : Ui_GetFileFilters(content)) {
    for (const WStringView pattern : Str_Split(filter.patterns, L",;"))
      patterns_.push_back(Path_FoldCase(pattern));
  }
}

bool CFileMatcher::Matches(std::wstring_view path) const {
  const std::wstring name = Path_FoldCase(Path_FileName(path));
  return std::ranges::any_of(patterns_, [&](const std::wstring& pattern) {
    return pattern == kEveryFile || App_MatchWildcard(pattern, name);
  });
}

std::vector<std::wstring> CFileMatcher::ListFolder(const std::wstring& folder,
                                                   bool subfolders) const {
  std::vector<std::wstring> files;
  std::vector<std::wstring> folders = {folder};
  std::set<std::wstring> entered;
  for (size_t i = 0; i < folders.size(); ++i) {
    const std::wstring current = folders[i];
    if (!entered.insert(CanonicalName(current)).second) continue;
    WIN32_FIND_DATAW entry;
    const CScopedFindHandle search(FindFirstFileW(Path_Join(current, L"*").c_str(), &entry));
    for (bool found = bool(search); found; found = FindNextFileW(search.Get(), &entry)) {
      const std::wstring_view name = entry.cFileName;
      if (!(entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
        if (Matches(name)) files.push_back(Path_Join(current, name));
      } else if (subfolders && name != L"." && name != L"..") {
        folders.push_back(Path_Join(current, name));
      }
    }
  }
  return files;
}
