#pragma once

#include <array>
#include <memory>

#include "base/io/source_file.h"
#include "base/io/system_file.h"

// The storage that a file stream shares with its clones: a file, a few blocks of it that were
// read, and one run of bytes that is still to be written. The first failed write fails every
// later one, and Close, so that a writer cannot miss it. What is read of a file opened for reading
// only is compared with what the run read of it before (CSourceFile).
class CBufferedFile {
 public:
  ~CBufferedFile() { Close(); }

  ErrCode Open(WStringView name, FileDisposition disposition, bool writable, FileKeeping keeping);
  ErrCode Close();

  bool IsOpen() const { return !name_.empty(); }
  bool IsWritable() const { return writable_; }
  bool IsTemporary() const { return keeping_ == FileKeeping::kTemporary; }
  const WString& Name() const { return name_; }
  int64_t Size() const { return size_; }
  // The run's record of the file opened for reading only, where it was opened unchanged since the
  // run first opened it (CSourceFile); else null.
  CSourceFile* UnchangedSource() const { return unchanged_ ? source_.get() : nullptr; }

  // The range must lie inside the size.
  ErrCode Read(int64_t offset, MutableByteSpan buffer);
  ErrCode Write(int64_t offset, ByteSpan data);
  ErrCode SetSize(int64_t size);
  ErrCode Flush();
  ErrCode Sync();
  // Only for a movable file; see CSystemFile::Move.
  ErrCode Move(WStringView new_name, MoveMode mode);
  // Closes the handle of a file open for reading only and forgets the blocks read, keeping its
  // name, size and the run's record of it; nothing is read of it until TakeUp.
  ErrCode LetGo();
  // Opens the file let go of again where the run's record tells that it is, unchanged, the file
  // first opened (see UnchangedSource); else kErrFileChanged, and it stays let go of.
  ErrCode TakeUp();

 private:
  static constexpr size_t kBlockSize = 64 * 1024;
  static constexpr size_t kMaxPending = 512 * 1024;

  struct Block {
    int64_t offset = -1;
    uint64_t last_use = 0;
    Bytes data;
  };

  ErrCode FetchBlock(int64_t offset, const Block** block);
  ErrCode ReadFile(int64_t offset, MutableByteSpan buffer);
  void DropBlocks();

  CSystemFile file_;
  std::shared_ptr<CSourceFile> source_;
  bool unchanged_ = false;
  bool let_go_ = false;
  WString name_;
  int64_t size_ = 0;
  bool writable_ = false;
  FileKeeping keeping_ = FileKeeping::kKept;

  std::array<Block, 16> blocks_;
  uint64_t clock_ = 0;
  Bytes pending_;
  int64_t pending_offset_ = 0;
  ErrCode write_failure_ = kOk;
};
