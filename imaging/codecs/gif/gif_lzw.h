#pragma once

#include <array>

#include "base/types.h"

// GIF's variant of LZW: codes of up to twelve bits, packed from the lowest bit up.
class CGifLzw {
 public:
  // The clear code, the end code and one entry must fit behind the roots.
  static constexpr int kLargestMinimumSize = 11;

  // Codes `pixels` (at least one, each below 2 ^ minimum_size; minimum_size is 2 to 8).
  static Bytes Encode(ByteSpan pixels, int minimum_size);

  // Starts to decode the joined sub-blocks; minimum_size is 1 to kLargestMinimumSize.
  CGifLzw(ByteSpan data, int minimum_size);

  // Delivers the next pixels; fewer than asked for once the data has ended.
  size_t Decode(MutableByteSpan pixels);
  // Whether it ended at a code that the table did not hold.
  bool MetBadCode() const { return bad_code_; }

 private:
  static constexpr uint32_t kTableSize = 4096;
  static constexpr uint32_t kNoCode = kTableSize;

  void Reset();
  uint32_t ReadCode();
  bool ExpandNextCode();

  ByteSpan data_;
  const int minimum_size_;
  const uint32_t clear_code_;
  uint32_t held_ = 0;
  int held_bits_ = 0;
  int width_ = 0;
  uint32_t next_entry_ = 0;
  uint32_t previous_ = kNoCode;
  uint8_t first_byte_ = 0;  // of the previous code's string
  bool ended_ = false;
  bool bad_code_ = false;
  // An entry's prefix is always a smaller code, so no string is longer than the stack.
  std::array<uint16_t, kTableSize> prefixes_;
  std::array<uint8_t, kTableSize> suffixes_;
  std::array<uint8_t, kTableSize> stack_;
  size_t stacked_ = 0;
};
