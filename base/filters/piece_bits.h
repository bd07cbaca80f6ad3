#pragma once

#include "base/bit_io.h"
#include "base/filters/more_input.h"
#include "base/types.h"

// Reads bits, most significant first, from data that comes in pieces. The bytes from the last mark
// on are kept, so that the reader may go back to any bit after it; bits past the end read as zeros.
class CPieceBitReader {
 public:
  // `first` must stay valid until `more` is asked for the next piece.
  explicit CPieceBitReader(ByteSpan first, MoreInput more = {});

  uint64_t BitPosition() const { return position_; }
  bool AtEnd() { return !Reach(position_ / 8 + 1); }
  // The bytes from which at least one bit was taken.
  size_t BytesConsumed() { return AtEnd() ? end_ : (position_ + 7) / 8; }

  // Up to 32 bits.
  uint32_t Peek(unsigned count) {
    const uint64_t index = position_ / 8;
    uint64_t window = 0;
    if (index >= piece_start_ && index + 8 <= end_) {
      window = LoadBitWindow(piece_.data() + (index - piece_start_));
    } else {
      Reach(index + 8);
      for (uint64_t i = index; i < index + 8; ++i) window = window << 8 | ByteAt(i);
    }
    return TakeWindowBits(window, position_, count);
  }
  uint32_t Read(unsigned count) {
    const uint32_t value = Peek(count);
    position_ += count;
    return value;
  }
  void Skip(uint64_t count) { position_ += count; }
  // Not before the mark.
  void SeekToBit(uint64_t position) { position_ = position; }
  // Keeps the bytes from the present one on; those before it may be let go.
  void Mark() { mark_ = position_ / 8; }

 private:
  // Whether the data holds `bytes` bytes, asking for pieces until it does or ends.
  bool Reach(uint64_t bytes);
  void Pull();
  uint8_t ByteAt(uint64_t index) const;

  MoreInput more_;
  Bytes kept_;  // the bytes from the mark to the piece, from kept_start_ on
  uint64_t kept_start_ = 0;
  ByteSpan piece_;
  uint64_t piece_start_ = 0;
  uint64_t end_ = 0;
  uint64_t mark_ = 0;
  uint64_t position_ = 0;
  bool ended_ = false;
};
