#pragma once

#include "base/byte_reader.h"
#include "base/types.h"

// Appends fields to a byte vector that outlives it.
class CByteWriter {
 public:
  explicit CByteWriter(Bytes* target, ByteOrder order = ByteOrder::kBig)
      : target_(target), order_(order) {}

  size_t Size() const { return target_->size(); }

  void Unsigned(uint64_t value, size_t width) {
    Zeros(width);
    Patch(Size() - width, value, width);
  }
  void U8(uint8_t value) { target_->push_back(value); }
  void U16(uint16_t value) { Unsigned(value, 2); }
  void U24(uint32_t value) { Unsigned(value, 3); }
  void U32(uint32_t value) { Unsigned(value, 4); }
  void U64(uint64_t value) { Unsigned(value, 8); }
  void F32(float value) { U32(__builtin_bit_cast(uint32_t, value)); }
  void F64(double value) { U64(__builtin_bit_cast(uint64_t, value)); }
  void Append(ByteSpan bytes) { AppendBytes(target_, bytes); }
  void Text(std::string_view text) { Append(AsBytes(text)); }
  void Zeros(size_t count) { target_->resize(Size() + count); }
  void PadTo(size_t multiple) { target_->resize(RoundUpTo(Size(), multiple)); }

  // Overwrites a field that was appended before.
  void Patch(size_t offset, uint64_t value, size_t width) {
    for (size_t i = 0; i < width; ++i, value >>= 8) {
      (*target_)[offset + (order_ == ByteOrder::kBig ? width - 1 - i : i)] =
          static_cast<uint8_t>(value);
    }
  }

 private:
  Bytes* target_;
  ByteOrder order_;
};
