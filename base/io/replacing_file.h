#pragma once

#include "base/io/file_stream.h"

// Writes a file beside its target and puts it in the target's place only on Commit, so that a
// save that fails, is cancelled or is killed leaves the earlier file whole, and no file under the
// target's name that is not.
class CReplacingFile {
 public:
  CReplacingFile() = default;
  CReplacingFile(const CReplacingFile&) = delete;
  CReplacingFile& operator=(const CReplacingFile&) = delete;
  ~CReplacingFile() { Discard(); }

  // Fails early when the target is a folder or read-only.
  ErrCode Open(WStringView target);
  // Fails with kErrFileExists unless the name is free. The name stays free until Commit, which
  // never replaces a file that took it meanwhile (kErrFileExists again).
  ErrCode OpenNew(WStringView target);
  // Readable too.
  CFileStream& Stream() { return stream_; }

  // The target must not be open. After a failure to replace it, Commit may be tried again.
  ErrCode Commit();
  void Discard();

  // Whether a file of this name is the unfinished file of a process that has ended, which only a
  // killed process leaves. The name of the file beside the target tells its owner.
  static bool IsLeftBehind(WStringView file_name);
  // Whether the name is of the form that unfinished files had before they named their process,
  // "~pk<eight hexadecimal digits>.tmp". Whose such a file is cannot be told: a writer of that
  // form closes it for a moment before it takes the target's place, so only one that nobody holds
  // and nobody has written for kUnownedIdleSeconds is taken for left behind.
  static bool IsUnowned(WStringView file_name);
  static constexpr int64_t kUnownedIdleSeconds = 3600;
  // A free name in the folder, of the form of this process's unfinished files: a file kept there
  // only while the process lives is removed by the first writer into the folder after it has
  // ended, however it ended.
  static ErrCode MakeOwnName(WStringView folder, WString* path);
  // Removes from the folder what a killed run left there, once a process: a writer into a folder
  // calls it before it writes. No file that a handle holds is touched.
  static void RemoveLeftBehind(WStringView folder);

 private:
  ErrCode OpenBeside(WStringView target);
  ErrCode MoveOpenFile();

  CFileStream stream_;
  WString target_;
  WString temporary_;
  ErrCode write_failure_ = kOk;
  bool target_existed_ = false;
  bool is_new_ = false;  // it must not replace a file
};
