#include "base/io/replacing_file.h"

#include <algorithm>
#include <mutex>
#include <unordered_set>

#include "base/io/process_tag.h"
#include "base/text/path.h"
#include "base/text/string_util.h"

namespace {

// "~pk<owner>-<eight hexadecimal digits>.tmp"
constexpr WStringView kPrefix = W("~pk");
constexpr WStringView kExtension = W(".tmp");
constexpr size_t kRandomDigits = 8;

bool IsHexDigit(wchar_t c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// What lies between the prefix and the extension, or nothing for a name of another form. The
// system tells no names apart by the case of their letters, and a copy or an archive may have
// changed it.
WStringView Middle(WStringView file_name) {
  if (file_name.size() < kPrefix.size() + kExtension.size() ||
      !Str_StartsWithNoCase(file_name, kPrefix) ||
      !Str_EqualsNoCase(file_name.substr(file_name.size() - kExtension.size()), kExtension)) {
    return {};
  }
  return file_name.substr(kPrefix.size(), file_name.size() - kPrefix.size() - kExtension.size());
}

bool EndsWithRandomDigits(WStringView middle) {
  return middle.size() >= kRandomDigits &&
         std::ranges::all_of(middle.substr(middle.size() - kRandomDigits), IsHexDigit);
}

// Whether the folder is looked through for the first time in this process.
bool IsFirstVisit(WStringView folder) {
  static std::mutex lock;
  static std::unordered_set<WString> visited;
  const std::scoped_lock held(lock);
  return visited.emplace(folder).second;
}

}  // namespace

void CReplacingFile::RemoveLeftBehind(WStringView folder) {
  if (!IsFirstVisit(folder)) return;
  for (const WString& name : File_ListFileNames(folder)) {
    if (IsLeftBehind(name)) {
      File_DeleteUnused(Path_Join(folder, name), 0);
    } else if (IsUnowned(name)) {
      File_DeleteUnused(Path_Join(folder, name), kUnownedIdleSeconds);
    }
  }
}

ErrCode CReplacingFile::MakeOwnName(WStringView folder, WString* path) {
  CFileStream stream;
  RETURN_IF_FAILED(stream
                       .OpenUnique(kPrefix, folder.empty() ? W(".") : folder, FileKeeping::kKept,
                                   File_ProcessTag() + W("-"))
                       .Code());
  *path = stream.GetName();
  RETURN_IF_FAILED(stream.Close().Code());
  return File_Delete(*path);
}

bool CReplacingFile::IsLeftBehind(WStringView file_name) {
  const WStringView middle = Middle(file_name);
  if (middle.size() < kRandomDigits + 2 || middle[middle.size() - kRandomDigits - 1] != '-' ||
      !EndsWithRandomDigits(middle)) {
    return false;
  }
  return File_IsProcessGone(middle.substr(0, middle.size() - kRandomDigits - 1));
}

bool CReplacingFile::IsUnowned(WStringView file_name) {
  const WStringView middle = Middle(file_name);
  return middle.size() == kRandomDigits && EndsWithRandomDigits(middle);
}

ErrCode CReplacingFile::Open(WStringView target) {
  Discard();
  const PathKind kind = File_GetKind(target);
  if (kind == PathKind::kFolder || kind == PathKind::kReadOnlyFile) return kErrAccessDenied;

  RETURN_IF_FAILED(OpenBeside(target));
  target_existed_ = kind == PathKind::kFile;
  is_new_ = false;
  return kOk;
}

ErrCode CReplacingFile::OpenNew(WStringView target) {
  Discard();
  if (File_GetKind(target) != PathKind::kMissing) return kErrFileExists;
  // The temporary file's name would not show a name that the system cannot take.
  RETURN_IF_FAILED(File_CheckName(Path_FileName(target)));
  RETURN_IF_FAILED(OpenBeside(target));
  target_existed_ = false;
  is_new_ = true;
  return kOk;
}

// In the target's folder, so that the file moves into place in one step.
ErrCode CReplacingFile::OpenBeside(WStringView target) {
  const WStringView given = Path_Folder(target);
  const WStringView folder = given.empty() ? W(".") : given;
  RemoveLeftBehind(folder);
  RETURN_IF_FAILED(
      stream_.OpenUnique(kPrefix, folder, FileKeeping::kMovable, File_ProcessTag() + W("-")));
  target_ = target;
  temporary_ = stream_.GetName();
  write_failure_ = kOk;
  return kOk;
}

ErrCode CReplacingFile::Commit() {
  if (temporary_.empty()) return kErrIoNotOpen;
  if (stream_.IsOpen()) {
    // A power cut must not find the old file gone and the new one still in the system's cache.
    if (target_existed_) write_failure_ = stream_.Sync();
    if (Err_Succeeded(write_failure_)) write_failure_ = MoveOpenFile();
    const ErrCode closed = stream_.Close().Code();
    if (Err_Succeeded(write_failure_)) write_failure_ = closed;
  }
  RETURN_IF_FAILED(write_failure_);
  if (!temporary_.empty()) {
    RETURN_IF_FAILED(is_new_ ? File_Move(temporary_, target_) : File_Replace(temporary_, target_));
  }
  temporary_.clear();
  return kOk;
}

// The file takes its place while it is open: a sweep removes no file that a handle holds, and in a
// shared folder the process id in the name of a run on another computer tells nothing here. Where
// the system cannot move an open file, or cannot replace the target so, it is moved by its name
// once it is closed.
ErrCode CReplacingFile::MoveOpenFile() {
  RETURN_IF_FAILED(stream_.Flush().Code());
  const ErrCode moved =
      stream_.Move(target_, is_new_ ? MoveMode::kToFreeName : MoveMode::kReplacing);
  if (Err_Succeeded(moved)) temporary_.clear();
  return Err_Succeeded(moved) || moved == kErrFileExists ? moved : kOk;
}

void CReplacingFile::Discard() {
  stream_.Close();
  if (!temporary_.empty()) File_Delete(temporary_);
  temporary_.clear();
}
