#include "base/io/mem_buf_stream.h"

#include <algorithm>
#include <utility>

CMemBufStream::CMemBufStream(Bytes content)
    : record_(std::make_shared<Record>(Record{std::move(content)})) {}

StreamResult CMemBufStream::Create(size_t size) {
  Close();
  record_->open = true;
  return SetSize(static_cast<int64_t>(size));
}

ErrCode CMemBufStream::Reserve(size_t capacity) {
  Bytes& bytes = record_->bytes;
  if (capacity <= bytes.capacity()) return kOk;
  const ErrCode code = Err_Guard(ErrFacilityId::kIo, [&] {
    bytes.reserve(std::max(capacity, bytes.capacity() + bytes.capacity() / 2));
    return kOk;
  });
  return Err_Failed(code) ? kErrIoOutOfMemory : kOk;
}

Bytes CMemBufStream::TakeData() {
  position_ = 0;
  return std::exchange(record_->bytes, {});
}

StreamAccess CMemBufStream::GetAccess() const {
  return record_->open ? StreamAccess::kReadWrite : StreamAccess::kNone;
}

StreamResult CMemBufStream::Compact() {
  record_->bytes.shrink_to_fit();
  return StreamResult::Of(GetCapacity());
}

StreamResult CMemBufStream::Close() {
  TakeData();
  return StreamResult::Of(std::exchange(record_->open, false));
}

std::unique_ptr<CStream> CMemBufStream::Clone() const {
  if (!IsOpen()) return nullptr;
  auto clone = std::make_unique<CMemBufStream>();
  clone->record_ = record_;
  return clone;
}

ErrCode CMemBufStream::Load(int64_t offset, MutableByteSpan buffer) {
  std::ranges::copy(GetData().subspan(offset, buffer.size()), buffer.begin());
  return kOk;
}

StreamResult CMemBufStream::Store(int64_t offset, ByteSpan data) {
  if (const ErrCode code = Reserve(offset + data.size()); Err_Failed(code)) {
    return StreamResult::Failure(code);
  }
  const size_t overwritten = std::min<size_t>(data.size(), GetSize() - offset);
  std::ranges::copy(data.first(overwritten), record_->bytes.begin() + offset);
  AppendBytes(&record_->bytes, data.subspan(overwritten));
  return StreamResult::Of(std::ssize(data));
}

ErrCode CMemBufStream::Resize(int64_t size) {
  RETURN_IF_FAILED(Reserve(size));
  record_->bytes.resize(size);
  return kOk;
}
