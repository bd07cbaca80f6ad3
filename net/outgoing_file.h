#pragma once

#include <functional>
#include <memory>

#include "base/io/file_system.h"
#include "base/io/source_file.h"
#include "base/io/system_file.h"

// A local file, possibly empty, that is held open from before the connection is made until it
// has been sent.
class COutgoingFile {
 public:
  ErrCode Open(WStringView path);

  uint64_t Size() const { return size_; }
  // The size in units, a started one counting as whole.
  uint64_t CountUnits(uint64_t unit_size) const { return (size_ + unit_size - 1) / unit_size; }
  // Hands out the content from the start; only the last block is shorter. A file written
  // meanwhile fails with kErrNetFileChanged before its last block goes, so that a receiver that
  // takes it only whole does not take it.
  ErrCode ForEachBlock(size_t block_size, const std::function<ErrCode(ByteSpan)>& take);

 private:
  bool IsAsOpened() const;

  std::unique_ptr<CSystemFile> file_;
  uint64_t size_ = 0;
  WString path_;
  // As it was opened: a write moves its time of change.
  std::optional<FileState> state_;
};
