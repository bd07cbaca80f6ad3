#include "base/io/file_system.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <utility>
#include <vector>

#include "base/io/source_file.h"
#include "base/io/system_file.h"
#include "base/text/path.h"
#include "base/win/scoped_handle.h"

namespace {

constexpr size_t kMaxTransfer = 1 << 24;
// A folder's name must leave room for an 8.3 file name.
constexpr size_t kMaxPlainPath = MAX_PATH - 12;

ErrCode ToCode(BOOL succeeded) { return succeeded ? kOk : Err_LastSystemError(); }

HANDLE ToHandle(intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

// Long paths are reachable only in the "\\?\" form.
WString ToSystemPath(WStringView path) {
  if (path.size() < kMaxPlainPath || path.starts_with(LR"(\\?\)")) return WString(path);
  const WString full = File_GetFullPath(path);
  return full.starts_with(LR"(\\)") ? LR"(\\?\UNC)" + full.substr(1) : LR"(\\?\)" + full;
}

// Some file systems answer a name longer than they take as a file that is not there.
ErrCode NameFailure(WStringView path, ErrCode code) {
  if (code != kErrFileNotFound && code != kErrPathNotFound) return code;
  WStringView rest = path;
  while (!rest.empty()) {
    const size_t end = rest.find_first_of(LR"(\/)");
    if (File_CheckName(rest.substr(0, end)) == kErrNameTooLong) return kErrNameTooLong;
    rest = end == rest.npos ? WStringView() : rest.substr(end + 1);
  }
  return code;
}

// The file's volume and its number of 128 bits on that volume, as Windows 8 and later give them
// (FileIdInfo, which the headers for Windows 7 leave out). That query asks nothing of the volume
// itself, where GetFileInformationByHandle asks its serial number of the volume's driver at every
// call, a hundred times the time of the rest.
constexpr auto kFileIdInfo = static_cast<FILE_INFO_BY_HANDLE_CLASS>(18);
struct FileIdRecord {
  ULONGLONG volume;
  BYTE id[16];
};

// Backup semantics let a folder be opened too.
CScopedHandle OpenForQuery(WStringView path) {
  return CScopedHandle(CreateFileW(ToSystemPath(path).c_str(), 0,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                   OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
}

// A system or file system that lacks the number of 128 bits gives the older one; a volume gives
// one kind or the other, so that they are not mixed for a file.
std::optional<FileIdentity> GetIdentity(HANDLE file) {
  FileIdRecord record;
  if (GetFileInformationByHandleEx(file, kFileIdInfo, &record, sizeof(record))) {
    FileIdentity identity{.volume = record.volume};
    std::memcpy(&identity.index, record.id, sizeof(identity.index));
    std::memcpy(&identity.index_high, record.id + sizeof(identity.index),
                sizeof(identity.index_high));
    return identity;
  }
  BY_HANDLE_FILE_INFORMATION found;
  if (!GetFileInformationByHandle(file, &found)) return std::nullopt;
  return FileIdentity{found.dwVolumeSerialNumber,
                      uint64_t{found.nFileIndexHigh} << 32 | found.nFileIndexLow};
}

std::optional<FileState> StateOf(HANDLE file) {
  FileState state{.identity = GetIdentity(file)};
  if (LARGE_INTEGER size{}; GetFileSizeEx(file, &size))
    state.size = static_cast<uint64_t>(size.QuadPart);
  if (FILE_BASIC_INFO basic{};
      GetFileInformationByHandleEx(file, FileBasicInfo, &basic, sizeof(basic))) {
    state.write_time = basic.LastWriteTime.QuadPart;
    state.change_time = basic.ChangeTime.QuadPart;
  }
  return state;
}

}  // namespace

ErrCode CSystemFile::Open(WStringView name, FileDisposition disposition, bool writable,
                          FileKeeping keeping, int64_t* size) {
  Close();
  // A device would be read in place of the file, whatever the length of the path; files are
  // written under names that the callers number past a device's.
  if (disposition == FileDisposition::kOpenExisting && !writable &&
      Path_DeviceNameLength(Path_FileName(name)) != 0)
    return kErrNamesDevice;
  const bool temporary = keeping == FileKeeping::kTemporary;
  const DWORD access =
      GENERIC_READ | (writable ? GENERIC_WRITE : 0) | (keeping != FileKeeping::kKept ? DELETE : 0);
  const DWORD sharing = FILE_SHARE_READ | (temporary ? FILE_SHARE_DELETE : 0);
  const DWORD flags =
      temporary ? FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE : FILE_ATTRIBUTE_NORMAL;
  CScopedHandle file(CreateFileW(ToSystemPath(name).c_str(), access, sharing, nullptr,
                                 static_cast<DWORD>(disposition), flags, nullptr));
  if (!file) {
    const ErrCode code = Err_LastSystemError();
    return code == kErrAccessDenied && File_IsFolder(name) ? kErrIsFolder : NameFailure(name, code);
  }
  LARGE_INTEGER length = {};
  if (disposition != FileDisposition::kCreateNew) {
    RETURN_IF_FAILED(ToCode(GetFileSizeEx(file.Get(), &length)));
  }
  *size = length.QuadPart;
  handle_ = reinterpret_cast<intptr_t>(file.Detach());
  position_ = 0;
  return kOk;
}

ErrCode CSystemFile::Close() {
  if (handle_ == kNoHandle) return kOk;
  return ToCode(CloseHandle(ToHandle(std::exchange(handle_, kNoHandle))));
}

std::optional<FileState> CSystemFile::GetState() const {
  return handle_ == kNoHandle ? std::nullopt : StateOf(ToHandle(handle_));
}

// A transfer at the file pointer takes no OVERLAPPED, which Wine answers with a call to its
// server for each transfer.
ErrCode CSystemFile::MoveTo(int64_t offset) {
  if (offset == position_) return kOk;
  position_ = kUnknownPosition;
  const LARGE_INTEGER place = {.QuadPart = offset};
  RETURN_IF_FAILED(ToCode(SetFilePointerEx(ToHandle(handle_), place, nullptr, FILE_BEGIN)));
  position_ = offset;
  return kOk;
}

ErrCode CSystemFile::Read(int64_t offset, MutableByteSpan buffer) {
  while (!buffer.empty()) {
    RETURN_IF_FAILED(MoveTo(offset));
    DWORD count = static_cast<DWORD>(std::min(buffer.size(), kMaxTransfer));
    position_ = kUnknownPosition;
    RETURN_IF_FAILED(ToCode(ReadFile(ToHandle(handle_), buffer.data(), count, &count, nullptr)));
    if (count == 0) return kErrUnexpectedEndOfFile;
    offset += count;
    position_ = offset;
    buffer = buffer.subspan(count);
  }
  return kOk;
}

ErrCode CSystemFile::Write(int64_t offset, ByteSpan data) {
  while (!data.empty()) {
    RETURN_IF_FAILED(MoveTo(offset));
    DWORD count = static_cast<DWORD>(std::min(data.size(), kMaxTransfer));
    position_ = kUnknownPosition;
    RETURN_IF_FAILED(ToCode(WriteFile(ToHandle(handle_), data.data(), count, &count, nullptr)));
    if (count == 0) return kErrDiskFull;
    offset += count;
    position_ = offset;
    data = data.subspan(count);
  }
  return kOk;
}

ErrCode CSystemFile::SetSize(int64_t size) {
  RETURN_IF_FAILED(MoveTo(size));
  return ToCode(SetEndOfFile(ToHandle(handle_)));
}

ErrCode CSystemFile::Sync() { return ToCode(FlushFileBuffers(ToHandle(handle_))); }

// Through the open handle a move costs the system far less than by names. The new name must be in
// the form of the native interface, to which both forms of path map.
ErrCode CSystemFile::Move(WStringView /*from*/, WStringView to, MoveMode mode) {
  CSourceFile::Forget(to);
  const WString full = ToSystemPath(File_GetFullPath(to));
  const WString native = full.starts_with(LR"(\\?\)") ? LR"(\??\)" + full.substr(4)
                         : full.starts_with(LR"(\\)") ? LR"(\??\UNC\)" + full.substr(2)
                                                      : LR"(\??\)" + full;
  const size_t bytes = native.size() * sizeof(wchar_t);
  std::vector<std::byte> record(offsetof(FILE_RENAME_INFO, FileName) + bytes + sizeof(wchar_t));
  auto* rename = reinterpret_cast<FILE_RENAME_INFO*>(record.data());
  rename->ReplaceIfExists = mode == MoveMode::kReplacing;
  rename->RootDirectory = nullptr;
  rename->FileNameLength = static_cast<DWORD>(bytes);
  std::copy(native.begin(), native.end(), rename->FileName);
  const ErrCode code = ToCode(SetFileInformationByHandle(ToHandle(handle_), FileRenameInfo, rename,
                                                         static_cast<DWORD>(record.size())));
  return code == Err_FromSystem(ERROR_ALREADY_EXISTS) ? kErrFileExists : code;
}

PathKind File_GetKind(WStringView path) {
  const DWORD attributes = GetFileAttributesW(ToSystemPath(path).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return PathKind::kMissing;
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) return PathKind::kFolder;
  return attributes & FILE_ATTRIBUTE_READONLY ? PathKind::kReadOnlyFile : PathKind::kFile;
}

std::optional<FileIdentity> File_GetIdentity(WStringView path) {
  const CScopedHandle file = OpenForQuery(path);
  return file ? GetIdentity(file.Get()) : std::nullopt;
}

std::optional<FileState> File_GetState(WStringView path) {
  const CScopedHandle file = OpenForQuery(path);
  return file ? StateOf(file.Get()) : std::nullopt;
}

WString File_GetFullPath(WStringView path) {
  const WString name(path);
  WString full(GetFullPathNameW(name.c_str(), 0, nullptr, nullptr), L'\0');
  const DWORD length =
      GetFullPathNameW(name.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
  return length == 0 || length >= full.size() ? name : full.substr(0, length);
}

WString File_GetLongPath(WStringView path) {
  const WString name(path);
  WString full(GetLongPathNameW(name.c_str(), nullptr, 0), L'\0');
  const DWORD length = GetLongPathNameW(name.c_str(), full.data(), static_cast<DWORD>(full.size()));
  return length == 0 || length >= full.size() ? name : full.substr(0, length);
}

WString File_GetTempFolder() {
  wchar_t folder[MAX_PATH + 2];
  const DWORD length = GetTempPathW(std::size(folder), folder);
  return length == 0 || length >= std::size(folder) ? L".\\" : WString(folder, length);
}

ErrCode File_Delete(WStringView path) {
  CSourceFile::Forget(path);
  return ToCode(DeleteFileW(ToSystemPath(path).c_str()));
}

// Shared with nobody, the file opens only when no other handle holds it, and none can open it
// until it is gone.
ErrCode File_DeleteUnused(WStringView path, int64_t idle_seconds) {
  CSourceFile::Forget(path);
  const CScopedHandle file(CreateFileW(ToSystemPath(path).c_str(), DELETE | FILE_READ_ATTRIBUTES, 0,
                                       nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT,
                                       nullptr));
  if (!file) {
    const ErrCode code = Err_LastSystemError();
    return code == Err_FromSystem(ERROR_SHARING_VIOLATION) ? kErrFileInUse : code;
  }
  FILE_BASIC_INFO times;
  RETURN_IF_FAILED(
      ToCode(GetFileInformationByHandleEx(file.Get(), FileBasicInfo, &times, sizeof(times))));
  FILETIME now;
  GetSystemTimeAsFileTime(&now);
  const int64_t now_ticks = (static_cast<int64_t>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
  constexpr int64_t kTicksPerSecond = 10'000'000;
  if (now_ticks - times.LastWriteTime.QuadPart < idle_seconds * kTicksPerSecond)
    return kErrFileInUse;
  FILE_DISPOSITION_INFO disposition = {.DeleteFile = TRUE};
  return ToCode(SetFileInformationByHandle(file.Get(), FileDispositionInfo, &disposition,
                                           sizeof(disposition)));
}

std::vector<WString> File_ListFileNames(WStringView folder) {
  std::vector<WString> names;
  WIN32_FIND_DATAW data;
  const CScopedFindHandle search(FindFirstFileExW(ToSystemPath(WString(folder) + L"\\*").c_str(),
                                                  FindExInfoBasic, &data, FindExSearchNameMatch,
                                                  nullptr, 0));
  constexpr DWORD kNotFiles = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT;
  for (bool found = static_cast<bool>(search); found; found = FindNextFileW(search.Get(), &data)) {
    if (!(data.dwFileAttributes & kNotFiles)) names.emplace_back(data.cFileName);
  }
  return names;
}

ErrCode File_Move(WStringView from, WStringView to) {
  CSourceFile::Forget(from);
  CSourceFile::Forget(to);
  const ErrCode code = ToCode(MoveFileW(ToSystemPath(from).c_str(), ToSystemPath(to).c_str()));
  return code == Err_FromSystem(ERROR_ALREADY_EXISTS) ? kErrFileExists : code;
}

ErrCode File_Replace(WStringView from, WStringView to) {
  CSourceFile::Forget(from);
  CSourceFile::Forget(to);
  const ErrCode code = ToCode(
      MoveFileExW(ToSystemPath(from).c_str(), ToSystemPath(to).c_str(), MOVEFILE_REPLACE_EXISTING));
  return code == kErrAccessDenied && File_IsFolder(to) ? kErrIsFolder : code;
}

ErrCode File_CreateFolder(WStringView path) {
  return NameFailure(path, ToCode(CreateDirectoryW(ToSystemPath(path).c_str(), nullptr)));
}
