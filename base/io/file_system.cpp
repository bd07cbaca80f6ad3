#include "base/io/file_system.h"

#include <algorithm>
#include <mutex>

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

// "C:\a\" names what "C:\a" names; a root keeps its separator.
WString FullPathWithoutClosingSeparator(WStringView path) {
  WString full = File_GetFullPath(path);
  while (full.size() > 1 && Path_IsSeparator(full.back()) && full[full.size() - 2] != ':')
    full.pop_back();
  return full;
}

}  // namespace

bool Path_SameFile(WStringView first, WStringView second) {
  const std::optional<FileIdentity> a = File_GetIdentity(first);
  const std::optional<FileIdentity> b = a ? File_GetIdentity(second) : std::nullopt;
  if (a && b) return *a == *b;
  return Str_EqualsNoCase(FullPathWithoutClosingSeparator(first),
                          FullPathWithoutClosingSeparator(second));
}
