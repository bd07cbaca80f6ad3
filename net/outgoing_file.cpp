#include "net/outgoing_file.h"

#include <algorithm>

ErrCode COutgoingFile::Open(WStringView path) {
  file_ = std::make_unique<CSystemFile>();
  int64_t size = 0;
  RETURN_IF_FAILED(file_->Open(path, FileDisposition::kOpenExisting, /*writable=*/false,
                               FileKeeping::kKept, &size));
  size_ = size;
  return kOk;
}

ErrCode COutgoingFile::ForEachBlock(size_t block_size,
                                    const std::function<ErrCode(ByteSpan)>& take) {
  Bytes block;
  for (uint64_t offset = 0; offset < size_; offset += block.size()) {
    block.resize(std::min<uint64_t>(block_size, size_ - offset));
    RETURN_IF_FAILED(file_->Read(offset, block));
    RETURN_IF_FAILED(take(block));
  }
  return kOk;
}
