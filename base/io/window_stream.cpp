#include "base/io/window_stream.h"

#include <algorithm>

CWindowStream::CWindowStream(std::unique_ptr<CStream> inner, int64_t start)
    : inner_(std::move(inner)), start_(std::clamp<int64_t>(start, 0, inner_->GetSize())) {}

int64_t CWindowStream::GetSize() const { return std::max<int64_t>(inner_->GetSize() - start_, 0); }

StreamAccess CWindowStream::GetAccess() const {
  return inner_->IsOpen() ? StreamAccess::kRead : StreamAccess::kNone;
}

std::unique_ptr<CStream> CWindowStream::Clone() const {
  std::unique_ptr<CStream> inner = inner_->Clone();
  return inner ? std::make_unique<CWindowStream>(std::move(inner), start_) : nullptr;
}

ErrCode CWindowStream::Load(int64_t offset, MutableByteSpan buffer) {
  return inner_->ReadAt(buffer, start_ + offset).Code();
}
