#pragma once

#include "base/types.h"
#include "imaging/coders/jbig2/coding/mq_states.h"

// The arithmetic decoder of T.88 Annex E. Behind the data it reads 1 bits without end.
class CMqDecoder {
 public:
  explicit CMqDecoder(ByteSpan data) : data_(data), c_((ByteAt(0) ^ 0xFF) << 16) {
    ByteIn();
    c_ <<= 7;
    ct_ -= 7;
  }

  unsigned DecodeBit(MqContext& context) {
    const MqState& state = kMqStates[context];
    const unsigned mps = context & 1;
    a_ -= state.qe;
    bool is_mps;
    if (c_ >> 16 < a_) {
      if (a_ >= kMqMinInterval) return mps;
      is_mps = a_ >= state.qe;
    } else {
      c_ -= a_ << 16;
      is_mps = a_ < state.qe;
      a_ = state.qe;
    }
    context = is_mps ? state.after_mps : state.after_lps;
    do {
      if (ct_ == 0) ByteIn();
      a_ <<= 1;
      c_ <<= 1;
      --ct_;
    } while (a_ < kMqMinInterval);
    return mps ^ !is_mps;
  }

  // Whether far more has been read than there is. Encoders may drop a few final bytes.
  bool Exhausted() const { return fill_bytes_ > kMaxFillBytes; }

 private:
  static constexpr size_t kMaxFillBytes = 256;
  static constexpr uint32_t kLastStuffedByte = 0x8F;

  uint32_t ByteAt(size_t position) const {
    return position < data_.size() ? data_[position] : 0xFF;
  }

  void ByteIn() {
    const uint32_t next = ByteAt(position_ + 1);
    ct_ = 8;
    if (ByteAt(position_) != 0xFF) {
      c_ += 0xFF00 - (next << 8);
      ++position_;
    } else if (next <= kLastStuffedByte) {
      c_ += 0xFE00 - (next << 9);
      ct_ = 7;
      ++position_;
    } else {
      ++fill_bytes_;
    }
  }

  ByteSpan data_;
  size_t position_ = 0;
  size_t fill_bytes_ = 0;
  uint32_t c_;
  uint32_t a_ = kMqMinInterval;
  int ct_ = 0;
};
