#pragma once

#include "base/io/file_stream.h"

// The bytes of a stream object: a range of a file when `file` is set, else `memory`.
struct PdfDataBuffer {
  Bytes memory;
  CStream* file = nullptr;
  int64_t offset = 0;
  int64_t length = 0;

  ErrCode Read(Bytes* data) const;
};

// Keeps a document's new stream data: in memory up to a budget, then in one temporary file.
class CPdfDataStore {
 public:
  // Replaces what `buffer` held.
  ErrCode Store(Bytes data, PdfDataBuffer* buffer);

 private:
  static constexpr size_t kMemoryBudget = 64 << 20;

  size_t memory_used_ = 0;
  CFileStream spill_file_;
};
