#pragma once

#include <map>
#include <memory>
#include <mutex>

#include "base/error.h"
#include "base/types.h"

// Reading on in a file that was written over since it was first opened.
inline constexpr ErrCode kErrFileChanged = Err_Make(ErrFacilityId::kIo, 10001);

// What a run has been handed of one file that it reads: the size that the file had when it was
// first opened, and a checksum of each range read from it. Every later opening of the file is
// compared with that size, and every range read again with what it held, so that a file written
// over between two readings, whatever its size and times, is told as changed where a mix of its
// two versions would be read on. What is read for the first time costs one checksum of what was
// read; nothing is read again to tell that a file is unchanged.
//
// Files are kept only while a CSourceFile::Run lives. The program forgets a file as soon as it
// opens it for writing, moves or deletes it: what it writes itself is no change.
class CSourceFile {
 public:
  // Keeps the files read meanwhile; a run that starts again starts with none.
  class Run {
   public:
    Run();
    ~Run();
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;
  };

  // The one record of the file that `name` opens for reading, shared by each opening of it; none
  // while no run lives.
  static std::shared_ptr<CSourceFile> Of(WStringView name);
  static void Forget(WStringView name);

  // kErrFileChanged where the file opens with another size than the first time.
  ErrCode CheckOpened(int64_t size);
  // kErrFileChanged where the range was handed out before and held other bytes.
  ErrCode CheckRead(int64_t offset, ByteSpan data);

 private:
  std::mutex mutex_;
  int64_t size_ = -1;
  // By offset and length.
  std::map<std::pair<int64_t, size_t>, uint32_t> ranges_;
};
