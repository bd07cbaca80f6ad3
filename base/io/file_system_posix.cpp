#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <utility>

#include "base/io/source_file.h"
#include "base/io/system_file.h"
#include "base/text/unicode.h"

namespace {

ErrCode ToCode(int64_t result) { return result < 0 ? Err_LastSystemError() : kOk; }

int64_t Nanoseconds(const timespec& time) {
  return int64_t{time.tv_sec} * 1'000'000'000 + time.tv_nsec;
}

FileState StateOf(const struct stat& status) {
  return {FileIdentity{static_cast<uint64_t>(status.st_dev), static_cast<uint64_t>(status.st_ino)},
          static_cast<uint64_t>(status.st_size), Nanoseconds(status.st_mtim),
          Nanoseconds(status.st_ctim)};
}

int ToFlags(FileDisposition disposition) {
  switch (disposition) {
    case FileDisposition::kCreateNew:
      return O_CREAT | O_EXCL;
    case FileDisposition::kCreateAlways:
      return O_CREAT | O_TRUNC;
    case FileDisposition::kOpenAlways:
      return O_CREAT;
    case FileDisposition::kTruncateExisting:
      return O_TRUNC;
    default:
      return 0;
  }
}

}  // namespace

ErrCode CSystemFile::Open(WStringView name, FileDisposition disposition, bool writable,
                          FileKeeping keeping, int64_t* size) {
  Close();
  const int flags = ToFlags(disposition) | (writable ? O_RDWR : O_RDONLY) | O_CLOEXEC;
  const std::string path = Str_ToUtf8(name);
  handle_ = open(path.c_str(), flags, 0666);
  RETURN_IF_FAILED(ToCode(handle_));
  if (keeping == FileKeeping::kTemporary) unlink(path.c_str());
  *size = lseek(static_cast<int>(handle_), 0, SEEK_END);
  return ToCode(*size);
}

ErrCode CSystemFile::Close() {
  if (handle_ == kNoHandle) return kOk;
  return ToCode(close(static_cast<int>(std::exchange(handle_, kNoHandle))));
}

std::optional<FileState> CSystemFile::GetState() const {
  struct stat status;
  if (handle_ == kNoHandle || fstat(static_cast<int>(handle_), &status) != 0) return std::nullopt;
  return StateOf(status);
}

ErrCode CSystemFile::Read(int64_t offset, MutableByteSpan buffer) {
  const ssize_t count = pread(static_cast<int>(handle_), buffer.data(), buffer.size(), offset);
  RETURN_IF_FAILED(ToCode(count));
  return count == std::ssize(buffer) ? kOk : kErrUnexpectedEndOfFile;
}

ErrCode CSystemFile::Write(int64_t offset, ByteSpan data) {
  const ssize_t count = pwrite(static_cast<int>(handle_), data.data(), data.size(), offset);
  RETURN_IF_FAILED(ToCode(count));
  return count == std::ssize(data) ? kOk : kErrDiskFull;
}

ErrCode CSystemFile::SetSize(int64_t size) {
  return ToCode(ftruncate(static_cast<int>(handle_), size));
}

ErrCode CSystemFile::Sync() { return ToCode(fdatasync(static_cast<int>(handle_))); }

ErrCode CSystemFile::Move(WStringView from, WStringView to, MoveMode mode) {
  CSourceFile::Forget(to);
  return mode == MoveMode::kReplacing ? File_Replace(from, to) : File_Move(from, to);
}

PathKind File_GetKind(WStringView path) {
  struct stat status;
  if (stat(Str_ToUtf8(path).c_str(), &status) != 0) return PathKind::kMissing;
  if (S_ISDIR(status.st_mode)) return PathKind::kFolder;
  return status.st_mode & S_IWUSR ? PathKind::kFile : PathKind::kReadOnlyFile;
}

std::optional<FileIdentity> File_GetIdentity(WStringView path) {
  struct stat status;
  if (stat(Str_ToUtf8(path).c_str(), &status) != 0) return std::nullopt;
  return FileIdentity{static_cast<uint64_t>(status.st_dev), static_cast<uint64_t>(status.st_ino)};
}

std::optional<FileState> File_GetState(WStringView path) {
  struct stat status;
  if (stat(Str_ToUtf8(path).c_str(), &status) != 0) return std::nullopt;
  return StateOf(status);
}

WString File_GetFullPath(WStringView path) {
  return std::filesystem::absolute(path).lexically_normal().u16string();
}

// A POSIX file has one name.
WString File_GetLongPath(WStringView path) { return WString(path); }

WString File_GetTempFolder() { return (std::filesystem::temp_directory_path() / "").u16string(); }

ErrCode File_Delete(WStringView path) {
  CSourceFile::Forget(path);
  return ToCode(unlink(Str_ToUtf8(path).c_str()));
}

// Whether another process holds the file is not asked here.
ErrCode File_DeleteUnused(WStringView path, int64_t idle_seconds) {
  CSourceFile::Forget(path);
  const std::string name = Str_ToUtf8(path);
  struct stat status;
  RETURN_IF_FAILED(ToCode(lstat(name.c_str(), &status)));
  if (time(nullptr) - status.st_mtime < idle_seconds) return kErrFileInUse;
  return ToCode(unlink(name.c_str()));
}

std::vector<WString> File_ListFileNames(WStringView folder) {
  std::vector<WString> names;
  std::error_code failure;
  for (const auto& entry : std::filesystem::directory_iterator(folder, failure)) {
    if (entry.is_regular_file(failure) && !entry.is_symlink(failure))
      names.push_back(entry.path().filename().u16string());
  }
  return names;
}

// A link fails where the name is taken, so no file that appears meanwhile is replaced.
ErrCode File_Move(WStringView from, WStringView to) {
  CSourceFile::Forget(from);
  CSourceFile::Forget(to);
  const std::string source = Str_ToUtf8(from);
  RETURN_IF_FAILED(ToCode(link(source.c_str(), Str_ToUtf8(to).c_str())));
  return ToCode(unlink(source.c_str()));
}

ErrCode File_Replace(WStringView from, WStringView to) {
  CSourceFile::Forget(from);
  CSourceFile::Forget(to);
  return ToCode(rename(Str_ToUtf8(from).c_str(), Str_ToUtf8(to).c_str()));
}

ErrCode File_CreateFolder(WStringView path) {
  return ToCode(mkdir(Str_ToUtf8(path).c_str(), 0777));
}
