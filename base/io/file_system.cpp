#include "base/io/file_system.h"

#include <algorithm>
#include <mutex>
#include <utility>

#include "base/io/replacing_file.h"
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

bool IsRoot(WStringView path) { return path.size() <= 3 && path.ends_with(W(":\\")); }

// "C:\a\" names what "C:\a" names; a root keeps its separator.
WString WithoutClosingSeparator(WString path) {
  while (path.size() > 1 && Path_IsSeparator(path.back()) && !IsRoot(path)) path.pop_back();
  if (path.size() == 2 && path[1] == ':') path += '\\';
  return path;
}

// "?" begins no path, so that no path's text is taken for a folder's identity.
WString IdentityKey(const FileIdentity& identity) {
  WString key = W("?");
  for (const uint64_t part : {identity.volume, identity.index, identity.index_high}) {
    for (int shift = 60; shift >= 0; shift -= 4) key += W("0123456789ABCDEF")[(part >> shift) & 15];
  }
  return key;
}

// Where the last part of a path begins, past its separator; 0 where none is left to take off.
size_t LastPartStart(const WString& path) {
  if (IsRoot(path)) return 0;
  const size_t separator = path.find_last_of(W("\\/"));
  return separator == WString::npos || separator + 1 == path.size() ? 0 : separator + 1;
}

WString FolderOf(const WString& path, size_t last_part) {
  return WithoutClosingSeparator(path.substr(0, last_part));
}

}  // namespace

WString Path_Key(WStringView path) {
  const WString full = WithoutClosingSeparator(File_GetFullPath(path));
  // A folder is its identity, which a link or a share leads to as well. A file, there or not yet,
  // is its name in the nearest folder that is there, so that writing it keeps its key.
  if (const std::optional<FileIdentity> identity = File_GetFolderIdentity(full))
    return IdentityKey(*identity);
  WString rest;
  WString folder = full;
  for (size_t start = LastPartStart(folder); start != 0; start = LastPartStart(folder)) {
    WString part = folder.substr(start);
    // The system's own name for a file that is there: long, not its 8.3 form.
    if (rest.empty()) {
      if (const std::optional<WString> found = File_GetFinalPath(full))
        part = found->substr(LastPartStart(*found));
    }
    rest = rest.empty() ? part : part + kPathSeparator + rest;
    folder = FolderOf(folder, start);
    if (const std::optional<FileIdentity> identity = File_GetFolderIdentity(folder))
      return IdentityKey(*identity) + kPathSeparator + Str_ToUpper(rest);
  }
  return Str_ToUpper(full);
}

bool Path_SameFile(WStringView first, WStringView second) {
  const std::optional<FileIdentity> a = File_GetIdentity(first);
  const std::optional<FileIdentity> b = a ? File_GetIdentity(second) : std::nullopt;
  if (a && b) return *a == *b;
  return Path_Key(first) == Path_Key(second);
}
