#pragma once

#include "base/io/file_system.h"
#include "base/io/stream.h"
#include "base/io/system_file.h"

class CBufferedFile;
class CSourceFile;

// A file behind a cache of blocks, so that small reads, writes and seeks cost no system call.
// Others may read the file while it is open, but not write, rename or delete it.
class CFileStream final : public CStream {
 public:
  // The result is the size. An empty file cannot be opened for reading only.
  StreamResult Open(WStringView name, FileDisposition disposition, StreamAccess access,
                    FileKeeping keeping = FileKeeping::kKept);
  StreamResult OpenForReading(WStringView name) {
    return Open(name, FileDisposition::kOpenExisting, StreamAccess::kRead);
  }
  // A new file that the system deletes when it is closed or the process ends; by default in the
  // work folder (File_GetWorkFolder).
  StreamResult OpenTemp(WStringView prefix = {}, WStringView folder = {});
  // A new file named "<three letters of the prefix><infix><random>.tmp".
  StreamResult OpenUnique(WStringView prefix, WStringView folder, FileKeeping keeping,
                          WStringView infix = {});

  // Closes the file and opens it again, at position 0; after a failure as it was.
  StreamResult Rename(WStringView new_name);
  // Gives a file opened movable another name while it stays open; see CSystemFile::Move.
  ErrCode Move(WStringView new_name, MoveMode mode = MoveMode::kToFreeName);

  // See CBufferedFile::LetGo and TakeUp; for a file opened for reading only. The stream's clones
  // are let go of and taken up with it.
  ErrCode LetGo();
  ErrCode TakeUp();

  // Empty while nothing is open.
  WString GetName() const;
  // See CBufferedFile::UnchangedSource.
  CSourceFile* UnchangedSource() const;
  // Flushes, and waits until the data is on the disk.
  ErrCode Sync();

  int64_t GetSize() const override;
  StreamAccess GetAccess() const override;
  StreamKind GetKind() const override { return StreamKind::kFile; }
  StreamResult Flush() override;
  StreamResult Close() override;
  std::unique_ptr<CStream> Clone() const override;

 private:
  StreamResult Reopen(WStringView name, StreamAccess access);

  ErrCode Load(int64_t offset, MutableByteSpan buffer) override;
  StreamResult Store(int64_t offset, ByteSpan data) override;
  ErrCode Resize(int64_t size) override;

  std::shared_ptr<CBufferedFile> file_;
};
