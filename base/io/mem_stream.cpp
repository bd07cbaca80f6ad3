#include "base/io/mem_stream.h"

#include <algorithm>

namespace {

// The access bits keep every write away from such a block.
MutableByteSpan AsReadOnlyBlock(ByteSpan block) {
  return {const_cast<uint8_t*>(block.data()), block.size()};
}

}  // namespace

CMemStream::CMemStream(ByteSpan block)
    : record_(std::make_shared<Record>(Record{AsReadOnlyBlock(block), StreamAccess::kRead})) {}

StreamResult CMemStream::Open(ByteSpan block) {
  return Open(AsReadOnlyBlock(block), StreamAccess::kRead);
}

StreamResult CMemStream::Open(MutableByteSpan block, StreamAccess access) {
  Close();
  if (access == StreamAccess::kNone) return StreamResult::Failure(kErrIoAccess);
  if (block.empty()) return StreamResult::Failure(kErrIoInitFailed);
  record_ = std::make_shared<Record>(Record{block, access});
  return StreamResult::Of(GetSize());
}

ByteSpan CMemStream::GetData() const { return record_ ? record_->block : ByteSpan(); }

StreamAccess CMemStream::GetAccess() const {
  return record_ ? record_->access : StreamAccess::kNone;
}

StreamResult CMemStream::Close() {
  const bool was_open = IsOpen();
  if (record_) *record_ = {};
  position_ = 0;
  return StreamResult::Of(was_open);
}

std::unique_ptr<CStream> CMemStream::Clone() const {
  if (!IsOpen()) return nullptr;
  auto clone = std::make_unique<CMemStream>();
  clone->record_ = record_;
  return clone;
}

ErrCode CMemStream::Load(int64_t offset, MutableByteSpan buffer) {
  std::ranges::copy(record_->block.subspan(offset, buffer.size()), buffer.begin());
  return kOk;
}

StreamResult CMemStream::Store(int64_t offset, ByteSpan data) {
  const MutableByteSpan room = record_->block.subspan(offset);
  if (data.size() > room.size()) {
    return StreamResult::Failure(kErrIoTooLarge, static_cast<uint32_t>(room.size()));
  }
  std::ranges::copy(data, room.begin());
  return StreamResult::Of(std::ssize(data));
}
