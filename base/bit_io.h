#pragma once

#include "base/types.h"

// Eight bytes from `bytes` on, the first the most significant.
inline uint64_t LoadBitWindow(const uint8_t* bytes) {
  uint64_t window = 0;
  __builtin_memcpy(&window, bytes, 8);
  return __builtin_bswap64(window);
}

// `count` bits, up to 32, of a window of the eight bytes from the one that holds `position`.
inline uint32_t TakeWindowBits(uint64_t window, uint64_t position, unsigned count) {
  return static_cast<uint32_t>(window << position % 8 >> 32 >> (32 - count));
}

// Reads bits, most significant first. Bits past the end read as zeros.
class CBitReader {
 public:
  CBitReader() = default;
  explicit CBitReader(ByteSpan data) : data_(data) {}

  uint64_t BitPosition() const { return position_; }
  bool AtEnd() const { return position_ >= BitSize(); }
  // Whether more bits were taken than there are.
  bool Overrun() const { return position_ > BitSize(); }
  // The bytes from which at least one bit was taken.
  size_t BytesConsumed() const { return AtEnd() ? data_.size() : (position_ + 7) / 8; }

  // Up to 32 bits.
  uint32_t Peek(unsigned count) const {
    const uint64_t index = position_ / 8;
    uint64_t window = 0;
    if (index + 8 <= data_.size()) {
      window = LoadBitWindow(data_.data() + index);
    } else {
      for (uint64_t i = index; i < index + 8; ++i) {
        window = window << 8 | (i < data_.size() ? data_[i] : 0);
      }
    }
    return TakeWindowBits(window, position_, count);
  }
  uint32_t Read(unsigned count) {
    const uint32_t value = Peek(count);
    position_ += count;
    return value;
  }
  void Skip(uint64_t count) { position_ += count; }
  void SeekToBit(uint64_t position) { position_ = position; }
  void AlignToByte() { position_ = (position_ + 7) / 8 * 8; }

 private:
  uint64_t BitSize() const { return uint64_t{data_.size()} * 8; }

  ByteSpan data_;
  uint64_t position_ = 0;
};

// Appends bits, most significant first, to a vector that outlives it. The last bits reach the
// vector with AlignToByte.
class CBitWriter {
 public:
  explicit CBitWriter(Bytes* target) : target_(target) {}

  uint64_t BitPosition() const { return position_; }

  // The low `count` bits of `value`, up to 32.
  void Write(uint32_t value, unsigned count) {
    unsigned held = position_ % 8 + count;
    pending_ = pending_ << count | (value & ((uint64_t{1} << count) - 1));
    position_ += count;
    for (; held >= 8; held -= 8) target_->push_back(static_cast<uint8_t>(pending_ >> (held - 8)));
  }
  void AlignToByte() { Write(0, (8 - position_ % 8) % 8); }

 private:
  Bytes* target_;
  uint64_t pending_ = 0;
  uint64_t position_ = 0;
};

// Reverses the order of the bits in every byte (TIFF FillOrder 2).
void Codec_ReverseBits(MutableByteSpan data);
