#pragma once

#include "base/io/stream.h"

// Reads another stream from an offset on, as if its bytes began there.
class CWindowStream final : public CStream {
 public:
  CWindowStream(std::unique_ptr<CStream> inner, int64_t start);

  int64_t GetSize() const override;
  StreamAccess GetAccess() const override;
  StreamKind GetKind() const override { return inner_->GetKind(); }
  StreamResult Close() override { return inner_->Close(); }
  std::unique_ptr<CStream> Clone() const override;

  // Gives back the stream that it reads, and is of no use after.
  std::unique_ptr<CStream> TakeInner() && { return std::move(inner_); }

 private:
  ErrCode Load(int64_t offset, MutableByteSpan buffer) override;
  StreamResult Store(int64_t, ByteSpan) override { return StreamResult::Failure(kErrIoAccess); }
  ErrCode Resize(int64_t) override { return kErrIoAccess; }

  std::unique_ptr<CStream> inner_;
  int64_t start_;
};
