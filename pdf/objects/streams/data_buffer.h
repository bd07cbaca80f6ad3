#pragma once

#include <memory>

#include "base/io/stream.h"

// The bytes of a stream: a block of memory that copies share, or a range of a file.
class PdfDataBuffer {
 public:
  PdfDataBuffer() = default;
  explicit PdfDataBuffer(Bytes bytes) : memory_(std::make_shared<Bytes>(std::move(bytes))) {}
  PdfDataBuffer(CStream* file, int64_t offset, int64_t length)
      : file_(file), offset_(offset), length_(length) {}

  int64_t Length() const { return memory_ ? std::ssize(*memory_) : length_; }
  bool InMemory() const { return !file_; }
  // Empty for a range of a file.
  ByteSpan Memory() const { return memory_ ? ByteSpan(*memory_) : ByteSpan(); }
  // The bytes where they lie or, from a file, read into `scratch`.
  ErrCode View(Bytes* scratch, ByteSpan* bytes) const;
  ErrCode CopyTo(CStream& output) const;
  // Brings the bytes into a block that nobody shares.
  ErrCode Edit(Bytes** bytes);

 private:
  std::shared_ptr<Bytes> memory_;
  CStream* file_ = nullptr;
  int64_t offset_ = 0;
  int64_t length_ = 0;
};

// Where a document keeps the data that waits to be saved: in memory up to a budget, and beyond it
// in one temporary file.
class CPdfDataStore {
 public:
  static constexpr int64_t kDefaultBudget = int64_t{128} << 20;

  void SetBudget(int64_t bytes) { budget_ = bytes; }
  // Gives a buffer with the same bytes that lasts as long as this store.
  ErrCode Keep(const PdfDataBuffer& data, PdfDataBuffer* kept);

 private:
  int64_t budget_ = kDefaultBudget;
  std::unique_ptr<CStream> spill_;
};
