#pragma once

#include "base/io/stream.h"

// A stream over a block that the caller owns. It never changes size.
class CMemStream final : public CStream {
 public:
  CMemStream() = default;
  // A read-only stream; unlike Open, this takes an empty block too.
  explicit CMemStream(ByteSpan block);

  StreamResult Open(ByteSpan block);
  StreamResult Open(MutableByteSpan block, StreamAccess access);
  ByteSpan GetData() const;

  int64_t GetSize() const override { return std::ssize(GetData()); }
  StreamAccess GetAccess() const override;
  StreamKind GetKind() const override { return StreamKind::kMemory; }
  StreamResult Close() override;
  std::unique_ptr<CStream> Clone() const override;

 private:
  struct Record {
    MutableByteSpan block;
    StreamAccess access = StreamAccess::kNone;
  };

  ErrCode Load(int64_t offset, MutableByteSpan buffer) override;
  StreamResult Store(int64_t offset, ByteSpan data) override;
  ErrCode Resize(int64_t) override { return kErrIoUnsupported; }
  const uint8_t* DirectData() const override { return record_->block.data(); }

  std::shared_ptr<Record> record_;
};
