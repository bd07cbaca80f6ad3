#pragma once

#include "base/checked_math.h"
#include "base/types.h"

enum class ByteOrder { kBig, kLittle };

// Reads fields from bytes that came from outside. A read or seek past the end yields zeros (or an
// empty span) and marks the reader as failed for good, so a record is read whole and tested once.
class CByteReader {
 public:
  CByteReader() = default;
  explicit CByteReader(ByteSpan data, ByteOrder order = ByteOrder::kBig)
      : data_(data), order_(order) {}

  bool Ok() const { return ok_; }
  bool AtEnd() const { return position_ == data_.size(); }
  size_t Position() const { return position_; }
  size_t Size() const { return data_.size(); }
  size_t Remaining() const { return data_.size() - position_; }
  ByteSpan Data() const { return data_; }
  ByteSpan Rest() const { return data_.subspan(position_); }
  ByteOrder Order() const { return order_; }

  bool Seek(uint64_t position) {
    if (position > data_.size()) return Fail();
    position_ = position;
    return true;
  }
  bool Skip(uint64_t count) { return count <= Remaining() ? Seek(position_ + count) : Fail(); }

  ByteSpan Take(uint64_t count) {
    const size_t start = position_;
    return Skip(count) ? data_.subspan(start, count) : ByteSpan();
  }

  // A reader over a range of this one's data; failed when the range does not fit.
  CByteReader Slice(uint64_t offset, uint64_t length) const {
    const bool fits = RangeFits(offset, length, data_.size());
    CByteReader slice(fits ? data_.subspan(offset, length) : ByteSpan(), order_);
    slice.ok_ = fits;
    return slice;
  }

  // An unsigned field of up to eight bytes.
  uint64_t Unsigned(size_t width) {
    const ByteSpan field = Take(width);
    uint64_t value = 0;
    for (size_t i = 0; i < field.size(); ++i) {
      value = value << 8 | field[order_ == ByteOrder::kBig ? i : field.size() - 1 - i];
    }
    return value;
  }

  uint8_t U8() { return AtEnd() ? Fail() : data_[position_++]; }
  uint16_t U16() { return static_cast<uint16_t>(Unsigned(2)); }
  uint32_t U24() { return static_cast<uint32_t>(Unsigned(3)); }
  uint32_t U32() { return static_cast<uint32_t>(Unsigned(4)); }
  uint64_t U64() { return Unsigned(8); }
  int8_t I8() { return static_cast<int8_t>(U8()); }
  int16_t I16() { return static_cast<int16_t>(U16()); }
  int32_t I32() { return static_cast<int32_t>(U32()); }
  float F32() { return __builtin_bit_cast(float, U32()); }
  double F64() { return __builtin_bit_cast(double, U64()); }

  // The next byte without taking it, or -1 at the end.
  int Peek() const { return AtEnd() ? -1 : data_[position_]; }

 private:
  bool Fail() {
    ok_ = false;
    position_ = data_.size();
    return false;
  }

  ByteSpan data_;
  size_t position_ = 0;
  ByteOrder order_ = ByteOrder::kBig;
  bool ok_ = true;
};
