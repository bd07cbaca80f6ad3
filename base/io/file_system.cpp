#include "base/io/file_system.h"

#include <algorithm>
#include <mutex>

#include "base/io/replacing_file.h"
#include "base/io/source_file.h"
#include "base/io/system_file.h"
#include "base/text/path.h"
#include "base/text/string_util.h"

namespace {

constexpr size_t kMaxNameLength = 255;
constexpr WStringView kReservedCharacters = W("<>:\"/\\|?*");

struct WorkFolder {
  std::mutex mutex;
  WString path;
};

WorkFolder& TheWorkFolder() {
  static WorkFolder folder;
  return folder;
}

}  // namespace

WString File_GetWorkFolder() {
  WorkFolder& folder = TheWorkFolder();
  const std::lock_guard lock(folder.mutex);
  return folder.path.empty() ? File_GetTempFolder() : folder.path;
}

void File_SetWorkFolder(WStringView path) {
  WorkFolder& folder = TheWorkFolder();
  const std::lock_guard lock(folder.mutex);
  folder.path = path;
  if (!path.empty() && !Path_IsSeparator(path.back())) folder.path += kPathSeparator;
}

ErrCode File_CheckName(WStringView name) {
  if (name.size() > kMaxNameLength) return kErrNameTooLong;
  const bool refused = std::ranges::any_of(
      name, [](auto c) { return c < 0x20 || kReservedCharacters.find(c) != WStringView::npos; });
  return name.empty() || refused ? kErrInvalidName : kOk;
}

ErrCode File_CreateFolders(WStringView path) {
  if (path.empty() || File_IsFolder(path)) return kOk;
  while (!path.empty() && Path_IsSeparator(path.back())) path.remove_suffix(1);
  if (path.empty()) return kErrPathNotFound;
  RETURN_IF_FAILED(File_CreateFolders(Path_Folder(path)));
  if (File_CheckName(Path_FileName(path)) == kErrNameTooLong) return kErrNameTooLong;
  const ErrCode code = File_CreateFolder(path);
  return Err_Failed(code) && !File_IsFolder(path) ? code : kOk;
}

ErrCode File_CreateTemp(WStringView prefix, WStringView folder, WString* path) {
  CFileStream stream;
  RETURN_IF_FAILED(stream.OpenUnique(prefix, folder, FileKeeping::kKept));
  *path = stream.GetName();
  return stream.Close().Code();
}

ErrCode File_ReadAll(WStringView path, Bytes* content) {
  content->clear();
  CFileStream stream;
  const ErrCode code = stream.OpenForReading(path).Code();
  if (code == kErrFileEmpty) return kOk;
  RETURN_IF_FAILED(code);
  return Strm_ReadAll(stream, content);
}

ErrCode File_WriteAll(WStringView path, ByteSpan content) {
  CReplacingFile file;
  RETURN_IF_FAILED(file.Open(path));
  RETURN_IF_FAILED(file.Stream().Write(content));
  return file.Commit();
}

namespace {

// A path that the system's full form leaves as it is: whole from its drive, each part neither "."
// nor ".." nor ending in a dot or a blank, one separator between parts. Each name a run writes is
// keyed several times, and most are of that form already.
bool IsPlainFullPath(WStringView path) {
  const bool whole = path.size() >= 3 && path[1] == ':' && path[2] == kPathSeparator;
  if (!whole) return false;
  WChar before = path[2];
  for (const WChar c : path.substr(3)) {
    const bool ends_part = c == kPathSeparator;
    if (c == '/' || (ends_part && (before == '.' || before == ' ' || before == kPathSeparator)))
      return false;
    before = c;
  }
  return before != '.' && before != ' ';
}

}  // namespace

WString Path_Key(WStringView path) {
  if (path.empty()) return {};
  WString full = IsPlainFullPath(path) ? WString(path) : File_GetFullPath(path);
  for (WChar& c : full) {
    if (Path_IsSeparator(c)) c = kPathSeparator;
  }
  // "C:\a\" names what "C:\a" names; a root keeps its separator.
  while (full.size() > 1 && Path_IsSeparator(full.back()) && full[full.size() - 2] != ':')
    full.pop_back();
  return Path_FoldCase(full);
}

bool Path_SameFile(WStringView first, WStringView second) {
  const WString first_key = Path_Key(first);
  const WString second_key = Path_Key(second);
  if (first_key == second_key) return true;
  const std::optional<FileIdentity> a = CSourceFile::IdentityOf(first_key, first);
  return a && a == CSourceFile::IdentityOf(second_key, second);
}
