#include "base/filters/lzw_stage.h"

void CLzwStage::Begin() {
  ByteSpan first = more_();
  while (!first.empty() && first.size() + head_.size() < 2) {
    head_.insert(head_.end(), first.begin(), first.end());
    first = more_();
  }
  if (!head_.empty()) {
    head_.insert(head_.end(), first.begin(), first.end());
    first = head_;
  }
  if (first.empty()) more_ = nullptr;
  reader_.emplace(first, early_change_, std::move(more_));
}

ByteSpan CLzwStage::Next() {
  if (!reader_) Begin();
  piece_.resize(kPieceBytes);
  piece_.resize(reader_->Read(piece_));
  return piece_;
}
