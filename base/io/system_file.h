#pragma once

#include "base/io/file_system.h"

// What becomes of a file beside being read and written.
enum class FileKeeping {
  kKept,
  // The system deletes it when its handle closes, however the process ends.
  kTemporary,
  // It may take another name while it is open (CSystemFile::Move).
  kMovable,
};

// Whether a move may put the file in the place of another of that name.
enum class MoveMode { kToFreeName, kReplacing };

// An open file of the operating system, without any buffering.
class CSystemFile {
 public:
  CSystemFile() = default;
  CSystemFile(const CSystemFile&) = delete;
  CSystemFile& operator=(const CSystemFile&) = delete;
  ~CSystemFile() { Close(); }

  ErrCode Open(WStringView name, FileDisposition disposition, bool writable, FileKeeping keeping,
               int64_t* size);
  ErrCode Close();
  // Of the open file, asked of its handle.
  std::optional<FileState> GetState() const;

  // Transfer everything or fail.
  ErrCode Read(int64_t offset, MutableByteSpan buffer);
  ErrCode Write(int64_t offset, ByteSpan data);
  ErrCode SetSize(int64_t size);
  ErrCode Sync();
  // Gives a movable file the name `to` on its volume; `from` is its name. With kToFreeName it fails
  // with kErrFileExists when that name is taken.
  ErrCode Move(WStringView from, WStringView to, MoveMode mode);

 private:
  static constexpr intptr_t kNoHandle = -1;

  intptr_t handle_ = kNoHandle;
#ifdef _WIN32
  static constexpr int64_t kUnknownPosition = -1;

  ErrCode MoveTo(int64_t offset);

  // Where the system's file pointer is, so that most transfers need not name their offset.
  int64_t position_ = kUnknownPosition;
#endif
};

// Creates one folder, whose parent exists.
ErrCode File_CreateFolder(WStringView path);
