#include "base/io/digested_stream.h"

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
