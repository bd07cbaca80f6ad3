#include "base/io/file_stream.h"

#include <random>

#include "base/io/buffered_file.h"
#include "base/text/format.h"
#include "base/text/path.h"

namespace {

constexpr int kMaxNameAttempts = 100;

StreamResult ToResult(ErrCode code, int64_t value) {
  return Err_Failed(code) ? StreamResult::Failure(code) : StreamResult::Of(value);
}

}  // namespace

StreamResult CFileStream::Open(WStringView name, FileDisposition disposition, StreamAccess access,
                               FileKeeping keeping) {
  Close();
  if (access == StreamAccess::kNone) return StreamResult::Failure(kErrIoAccess);
  const bool writable = access != StreamAccess::kRead;
  auto file = std::make_shared<CBufferedFile>();
  ErrCode code = file->Open(name, disposition, writable, keeping);
  if (Err_Succeeded(code) && !writable && file->Size() == 0) code = kErrFileEmpty;
  if (Err_Failed(code)) return StreamResult::Failure(code, kErrIoInitFailed);
  file_ = std::move(file);
  return StreamResult::Of(GetSize());
}

StreamResult CFileStream::OpenTemp(WStringView prefix, WStringView folder) {
  return OpenUnique(prefix, folder, FileKeeping::kTemporary);
}

StreamResult CFileStream::OpenUnique(WStringView prefix, WStringView folder, FileKeeping keeping,
                                     WStringView infix) {
  const WString start = Path_Join(folder.empty() ? File_GetWorkFolder() : WString(folder),
                                  (WString(prefix) + W("cio")).substr(0, 3));
  std::random_device random;
  for (int attempt = 1;; ++attempt) {
    const StreamResult result =
        Open(Str_Format(W("%s%s%08X.tmp"), start, WString(infix), random()),
             FileDisposition::kCreateNew, StreamAccess::kReadWrite, keeping);
    if (result.Code() != kErrFileExists || attempt == kMaxNameAttempts) return result;
  }
}

StreamResult CFileStream::Reopen(WStringView name, StreamAccess access) {
  return Open(name, FileDisposition::kOpenExisting, access);
}

StreamResult CFileStream::Rename(WStringView new_name) {
  if (!IsOpen()) return StreamResult::Failure(kErrIoNotOpen);
  if (file_->IsTemporary()) return StreamResult::Failure(kErrIoUnsupported);
  const WString name = GetName();
  const StreamAccess access = GetAccess();
  if (const StreamResult closed = Close(); closed.Failed()) return closed;
  const ErrCode moved = File_Move(name, new_name);
  if (Err_Succeeded(moved)) return Reopen(new_name, access);
  const StreamResult restored = Reopen(name, access);
  return restored.Failed() ? restored : StreamResult::Failure(moved, kErrIoAccess);
}

ErrCode CFileStream::Move(WStringView new_name, MoveMode mode) {
  return IsOpen() ? file_->Move(new_name, mode) : kErrIoNotOpen;
}

ErrCode CFileStream::LetGo() { return IsOpen() ? file_->LetGo() : kErrIoNotOpen; }

ErrCode CFileStream::TakeUp() { return IsOpen() ? file_->TakeUp() : kErrIoNotOpen; }

WString CFileStream::GetName() const { return file_ ? file_->Name() : WString(); }

ErrCode CFileStream::Sync() { return IsOpen() ? file_->Sync() : kErrIoNotOpen; }

int64_t CFileStream::GetSize() const { return file_ ? file_->Size() : 0; }

StreamAccess CFileStream::GetAccess() const {
  if (!file_ || !file_->IsOpen()) return StreamAccess::kNone;
  return file_->IsWritable() ? StreamAccess::kReadWrite : StreamAccess::kRead;
}

StreamResult CFileStream::Flush() { return ToResult(IsOpen() ? file_->Flush() : kErrIoNotOpen, 0); }

StreamResult CFileStream::Close() {
  position_ = 0;
  return IsOpen() ? ToResult(file_->Close(), 1) : StreamResult::Of(0);
}

CSourceFile* CFileStream::UnchangedSource() const {
  return file_ ? file_->UnchangedSource() : nullptr;
}

std::unique_ptr<CStream> CFileStream::Clone() const {
  if (!IsOpen()) return nullptr;
  auto clone = std::make_unique<CFileStream>();
  clone->file_ = file_;
  return clone;
}

ErrCode CFileStream::Load(int64_t offset, MutableByteSpan buffer) {
  return file_->Read(offset, buffer);
}

StreamResult CFileStream::Store(int64_t offset, ByteSpan data) {
  return ToResult(file_->Write(offset, data), std::ssize(data));
}

ErrCode CFileStream::Resize(int64_t size) { return file_->SetSize(size); }
