#include "base/filters/piece_bits.h"

#include <algorithm>

CPieceBitReader::CPieceBitReader(ByteSpan first, MoreInput more)
    : more_(std::move(more)), piece_(first), end_(first.size()), ended_(!more_) {}

bool CPieceBitReader::Reach(uint64_t bytes) {
  while (end_ < bytes && !ended_) Pull();
  return end_ >= bytes;
}

void CPieceBitReader::Pull() {
  const ByteSpan next = more_();
  if (next.empty()) {
    ended_ = true;
    return;
  }
  // The piece is let go, so what is kept of it moves behind the bytes kept before it.
  const uint64_t keep = std::max(mark_, kept_start_);
  if (keep >= piece_start_) {
    kept_.assign(piece_.begin() +
                     static_cast<ptrdiff_t>(std::min(keep - piece_start_, uint64_t{piece_.size()})),
                 piece_.end());
  } else {
    kept_.erase(kept_.begin(), kept_.begin() + static_cast<ptrdiff_t>(keep - kept_start_));
    kept_.insert(kept_.end(), piece_.begin(), piece_.end());
  }
  kept_start_ = std::min(keep, end_);
  piece_start_ = kept_start_ + kept_.size();
  piece_ = next;
  end_ = piece_start_ + piece_.size();
}

uint8_t CPieceBitReader::ByteAt(uint64_t index) const {
  if (index >= end_ || index < kept_start_) return 0;
  if (index >= piece_start_) return piece_[index - piece_start_];
  return kept_[index - kept_start_];
}
