#pragma once

#include "base/io/stream.h"

// A stream that owns a growing buffer. It is open from its construction, at position 0.
class CMemBufStream final : public CStream {
 public:
  CMemBufStream() : CMemBufStream(Bytes()) {}
  explicit CMemBufStream(Bytes content);

  // Starts anew with `size` zero bytes.
  StreamResult Create(size_t size = 0);
  ErrCode Reserve(size_t capacity);
  // Valid until the next write.
  ByteSpan GetData() const { return record_->bytes; }
  // Takes the content out and leaves the stream empty.
  Bytes TakeData();

  int64_t GetSize() const override { return std::ssize(record_->bytes); }
  int64_t GetCapacity() const override { return static_cast<int64_t>(record_->bytes.capacity()); }
  StreamAccess GetAccess() const override;
  StreamKind GetKind() const override { return StreamKind::kMemoryBuffer; }
  StreamResult Compact() override;
  StreamResult Close() override;
  std::unique_ptr<CStream> Clone() const override;

 private:
  struct Record {
    Bytes bytes;
    bool open = true;
  };

  ErrCode Load(int64_t offset, MutableByteSpan buffer) override;
  StreamResult Store(int64_t offset, ByteSpan data) override;
  ErrCode Resize(int64_t size) override;
  const uint8_t* DirectData() const override { return record_->bytes.data(); }

  std::shared_ptr<Record> record_;
};
