#include "net/outgoing_file.h"

#include <algorithm>

#include "net/wrl_errors.h"

ErrCode COutgoingFile::Open(WStringView path) {
  file_ = std::make_unique<CSystemFile>();
  int64_t size = 0;
  RETURN_IF_FAILED(file_->Open(path, FileDisposition::kOpenExisting, /*writable=*/false,
                               FileKeeping::kKept, &size));
  size_ = size;
  path_ = path;
  state_ = File_GetState(path);
  return kOk;
}

bool COutgoingFile::IsAsOpened() const {
  return CSourceFile::HoldsAsRead(CSourceFile::Compare(state_, path_), SourceReading::kByName);
}

ErrCode COutgoingFile::ForEachBlock(size_t block_size,
                                    const std::function<ErrCode(ByteSpan)>& take) {
  Bytes block;
  for (uint64_t offset = 0; offset < size_; offset += block.size()) {
    block.resize(std::min<uint64_t>(block_size, size_ - offset));
    if (const ErrCode read = file_->Read(offset, block); Err_Failed(read))
      return IsAsOpened() ? read : kErrNetFileChanged;
    if (offset + block.size() == size_ && !IsAsOpened()) return kErrNetFileChanged;
    RETURN_IF_FAILED(take(block));
  }
  return kOk;
}
