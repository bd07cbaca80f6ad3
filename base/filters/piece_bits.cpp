#include "base/filters/piece_bits.h"

#include <algorithm>

CPieceBitReader::CPieceBitReader(ByteSpan first, MoreInput more)
    : more_(std::move(more)), piece_(first), end_(first.size()), ended_(!more_) {}

bool CPieceBitReader::Reach(uint64_t bytes) {
  while (end_ < bytes && !ended_) Pull();
  return end_ >= bytes;
}

void CPieceBitReader::Pull() {
  // The piece is let go when the next is asked for, so what is kept of it moves behind the bytes
  // kept before it first.
  const uint64_t keep = std::min(std::max(mark_, kept_start_), end_);
  if (keep >= piece_start_) {
    kept_.assign(piece_.begin() + static_cast<ptrdiff_t>(keep - piece_start_), piece_.end());
  } else {
    kept_.erase(kept_.begin(), kept_.begin() + static_cast<ptrdiff_t>(keep - kept_start_));
    kept_.insert(kept_.end(), piece_.begin(), piece_.end());
  }
  kept_start_ = keep;
  piece_start_ = end_;
  piece_ = more_();
  ended_ = piece_.empty();
  end_ = piece_start_ + piece_.size();
}

uint8_t CPieceBitReader::ByteAt(uint64_t index) const {
  if (index >= end_ || index < kept_start_) return 0;
  if (index >= piece_start_) return piece_[index - piece_start_];
  return kept_[index - kept_start_];
}
