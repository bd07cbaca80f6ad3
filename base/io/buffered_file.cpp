#include "base/io/buffered_file.h"

#include <algorithm>

#include "base/io/stream.h"

ErrCode CBufferedFile::Open(WStringView name, FileDisposition disposition, bool writable,
                            FileKeeping keeping) {
  if (writable) CSourceFile::Forget(name);
  RETURN_IF_FAILED(file_.Open(name, disposition, writable, keeping, &size_));
  source_ = writable ? nullptr : CSourceFile::Of(name);
  if (source_) {
    if (const ErrCode code = source_->CheckOpened(size_, file_.GetState(), &unchanged_);
        Err_Failed(code)) {
      file_.Close();
      source_.reset();
      return code;
    }
  }
  name_ = name;
  writable_ = writable;
  keeping_ = keeping;
  return kOk;
}

ErrCode CBufferedFile::Close() {
  if (!IsOpen()) return kOk;
  ErrCode code = IsTemporary() ? kOk : Flush();
  const ErrCode closed = file_.Close();
  if (Err_Succeeded(code)) code = closed;
  name_.clear();
  source_.reset();
  unchanged_ = false;
  let_go_ = false;
  size_ = 0;
  pending_ = {};
  blocks_ = {};
  return code;
}

ErrCode CBufferedFile::Read(int64_t offset, MutableByteSpan buffer) {
  if (let_go_) return kErrIoNotOpen;
  RETURN_IF_FAILED(Flush());
  if (buffer.size() >= kBlockSize) return ReadFile(offset, buffer);
  while (!buffer.empty()) {
    const size_t inside = offset % kBlockSize;
    const Block* block = nullptr;
    RETURN_IF_FAILED(FetchBlock(offset - static_cast<int64_t>(inside), &block));
    const size_t count = std::min(buffer.size(), block->data.size() - inside);
    std::copy_n(block->data.data() + inside, count, buffer.data());
    buffer = buffer.subspan(count);
    offset += static_cast<int64_t>(count);
  }
  return kOk;
}

ErrCode CBufferedFile::FetchBlock(int64_t offset, const Block** block) {
  auto slot = std::ranges::find(blocks_, offset, &Block::offset);
  if (slot == blocks_.end()) {
    slot = std::ranges::min_element(blocks_, {}, &Block::last_use);
    slot->offset = -1;
    slot->data.resize(std::min<size_t>(kBlockSize, size_ - offset));
    RETURN_IF_FAILED(ReadFile(offset, slot->data));
    slot->offset = offset;
  }
  slot->last_use = ++clock_;
  *block = &*slot;
  return kOk;
}

// A source ends inside the size it had when it was opened only where it was cut since.
ErrCode CBufferedFile::ReadFile(int64_t offset, MutableByteSpan buffer) {
  const ErrCode code = file_.Read(offset, buffer);
  if (!source_) return code;
  if (code == kErrUnexpectedEndOfFile) return kErrFileChanged;
  RETURN_IF_FAILED(code);
  return source_->CheckRead(offset, buffer);
}

void CBufferedFile::DropBlocks() {
  if (clock_ == 0) return;
  for (Block& block : blocks_) {
    block.offset = -1;
    block.last_use = 0;
  }
  clock_ = 0;
}

ErrCode CBufferedFile::Write(int64_t offset, ByteSpan data) {
  RETURN_IF_FAILED(write_failure_);
  DropBlocks();
  if (offset != pending_offset_ + std::ssize(pending_) ||
      pending_.size() + data.size() > kMaxPending) {
    RETURN_IF_FAILED(Flush());
    pending_offset_ = offset;
  }
  if (data.size() > kMaxPending / 4 && pending_.empty()) {
    write_failure_ = file_.Write(offset, data);
    RETURN_IF_FAILED(write_failure_);
  } else {
    AppendBytes(&pending_, data);
  }
  size_ = std::max(size_, offset + std::ssize(data));
  return kOk;
}

ErrCode CBufferedFile::SetSize(int64_t size) {
  RETURN_IF_FAILED(Flush());
  RETURN_IF_FAILED(file_.SetSize(size));
  DropBlocks();
  size_ = size;
  return kOk;
}

ErrCode CBufferedFile::Flush() {
  if (!pending_.empty()) {
    write_failure_ = file_.Write(pending_offset_, pending_);
    pending_.clear();
  }
  return write_failure_;
}

ErrCode CBufferedFile::Move(WStringView new_name, MoveMode mode) {
  if (keeping_ != FileKeeping::kMovable) return kErrIoUnsupported;
  RETURN_IF_FAILED(Flush());
  RETURN_IF_FAILED(file_.Move(name_, new_name, mode));
  name_ = new_name;
  return kOk;
}

ErrCode CBufferedFile::LetGo() {
  if (!IsOpen() || writable_) return kErrIoUnsupported;
  if (let_go_) return kOk;
  let_go_ = true;
  unchanged_ = false;
  blocks_ = {};
  clock_ = 0;
  return file_.Close();
}

ErrCode CBufferedFile::TakeUp() {
  if (!let_go_) return kOk;
  // A file that the program wrote, moved or deleted since is forgotten by the gate, and another
  // record would take this opening for the first.
  if (!source_ || CSourceFile::Of(name_) != source_) return kErrFileChanged;
  int64_t size = 0;
  RETURN_IF_FAILED(file_.Open(name_, FileDisposition::kOpenExisting, false, keeping_, &size));
  bool unchanged = false;
  if (Err_Failed(source_->CheckOpened(size, file_.GetState(), &unchanged)) || !unchanged) {
    file_.Close();
    return kErrFileChanged;
  }
  let_go_ = false;
  unchanged_ = true;
  return kOk;
}

ErrCode CBufferedFile::Sync() {
  RETURN_IF_FAILED(Flush());
  return file_.Sync();
}
