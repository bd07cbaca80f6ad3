#include "base/io/replacing_file.h"

#include "base/text/path.h"

ErrCode CReplacingFile::Open(WStringView target) {
  Discard();
  const PathKind kind = File_GetKind(target);
  if (kind == PathKind::kFolder || kind == PathKind::kReadOnlyFile) return kErrAccessDenied;

  const WStringView folder = Path_Folder(target);
  RETURN_IF_FAILED(stream_.OpenUnique(W("~pk"), folder.empty() ? W(".") : folder, false));
  target_ = target;
  temporary_ = stream_.GetName();
  target_existed_ = kind == PathKind::kFile;
  write_failure_ = kOk;
  return kOk;
}

ErrCode CReplacingFile::OpenNew(WStringView target) {
  Discard();
  RETURN_IF_FAILED(stream_.Open(target, FileDisposition::kCreateNew, StreamAccess::kReadWrite));
  temporary_ = target_ = target;
  target_existed_ = false;
  write_failure_ = kOk;
  return kOk;
}

ErrCode CReplacingFile::Commit() {
  if (temporary_.empty()) return kErrIoNotOpen;
  if (stream_.IsOpen()) {
    // A power cut must not find the old file gone and the new one still in the system's cache.
    if (target_existed_) write_failure_ = stream_.Sync();
    const ErrCode closed = stream_.Close().Code();
    if (Err_Succeeded(write_failure_)) write_failure_ = closed;
  }
  RETURN_IF_FAILED(write_failure_);
  if (temporary_ != target_) RETURN_IF_FAILED(File_Replace(temporary_, target_));
  temporary_.clear();
  return kOk;
}

void CReplacingFile::Discard() {
  stream_.Close();
  if (!temporary_.empty()) File_Delete(temporary_);
  temporary_.clear();
}
