#include "pdf/objects/streams/data_store.h"

ErrCode PdfDataBuffer::Read(Bytes* data) const {
  if (file) return Strm_ReadRange(*file, offset, length, data);
  *data = memory;
  return kOk;
}

ErrCode CPdfDataStore::Store(Bytes data, PdfDataBuffer* buffer) {
  const size_t used_by_others = memory_used_ - buffer->memory.size();
  if (used_by_others + data.size() <= kMemoryBudget) {
    data.shrink_to_fit();
    *buffer = {.memory = std::move(data)};
  } else {
    if (!spill_file_.IsOpen()) RETURN_IF_FAILED(spill_file_.OpenTemp(W("kst")));
    const int64_t offset = spill_file_.GetSize();
    RETURN_IF_FAILED(spill_file_.SeekTo(offset));
    RETURN_IF_FAILED(spill_file_.Write(data));
    *buffer = {.file = &spill_file_, .offset = offset, .length = std::ssize(data)};
  }
  memory_used_ = used_by_others + buffer->memory.size();
  return kOk;
}
