#pragma once

#include <memory>

#include "base/crypto/md5.h"
#include "base/io/stream.h"

// What a reading of a stream from its start has given so far, in order.
struct StreamReading {
  CMd5 md5;
  int64_t reached = 0;  // the end of the bytes digested
};

// Reads another stream, and keeps the digest of its last reading from the start: a read that
// begins at 0 starts it anew, and one that goes on where the bytes digested end adds to it. A
// reader that took the whole stream in one pass from the start then knows by the digest that
// what it took is what was read before, with nothing changed between its pieces. The reading
// outlives the stream.
class CDigestedStream final : public CStream {
 public:
  explicit CDigestedStream(std::unique_ptr<CStream> inner)
      : inner_(std::move(inner)), reading_(std::make_shared<StreamReading>()) {}

  std::shared_ptr<const StreamReading> Reading() const { return reading_; }

  int64_t GetSize() const override { return inner_->GetSize(); }
  StreamAccess GetAccess() const override;
  StreamKind GetKind() const override { return inner_->GetKind(); }
  StreamResult Close() override { return inner_->Close(); }
  // A clone reads without digesting.
  std::unique_ptr<CStream> Clone() const override { return inner_->Clone(); }

 private:
  ErrCode Load(int64_t offset, MutableByteSpan buffer) override;
  StreamResult Store(int64_t, ByteSpan) override { return StreamResult::Failure(kErrIoAccess); }
  ErrCode Resize(int64_t) override { return kErrIoAccess; }

  std::unique_ptr<CStream> inner_;
  std::shared_ptr<StreamReading> reading_;
};

// The digest of the whole of `stream` that `reading` of it gives once it goes on to the end, the
// rest read now a piece at a time: a reader that took only the start of the data then knows
// whether what it took and what is there now are the data that it stands for.
ErrCode Strm_DigestToEnd(const StreamReading& reading, CStream& stream, Md5Digest* digest);
