#include "base/io/digested_stream.h"

#include <algorithm>

StreamAccess CDigestedStream::GetAccess() const {
  return inner_->IsOpen() ? StreamAccess::kRead : StreamAccess::kNone;
}

ErrCode CDigestedStream::Load(int64_t offset, MutableByteSpan buffer) {
  RETURN_IF_FAILED(inner_->ReadAt(buffer, offset).Code());
  if (offset == 0) *reading_ = {};
  const int64_t end = offset + static_cast<int64_t>(buffer.size());
  if (offset <= reading_->reached && reading_->reached < end) {
    reading_->md5.Update(ByteSpan(buffer).subspan(static_cast<size_t>(reading_->reached - offset)));
    reading_->reached = end;
  }
  return kOk;
}

ErrCode Strm_DigestToEnd(const StreamReading& reading, CStream& stream, Md5Digest* digest) {
  constexpr int64_t kPiece = 1 << 20;
  const int64_t size = stream.GetSize();
  if (reading.reached > size) return kErrIoSeekPos;
  CMd5 md5 = reading.md5;
  Bytes piece;
  for (int64_t offset = reading.reached; offset < size; offset += kPiece) {
    piece.resize(static_cast<size_t>(std::min(kPiece, size - offset)));
    RETURN_IF_FAILED(stream.ReadAt(piece, offset).Code());
    md5.Update(piece);
  }
  *digest = md5.Final();
  return kOk;
}
