#pragma once

#include <array>
#include <optional>

#include "base/bit_io.h"

struct CJbig2HuffmanLine {
  enum class Kind : uint8_t { kRange, kLowerRange, kOutOfBand };

  uint8_t prefix_length = 0;  // 0: the line has no code
  uint8_t range_length = 0;
  Kind kind = Kind::kRange;
  int64_t range_low = 0;
};

// A canonical prefix code over ranges of integers (T.88 Annex B).
class CJbig2HuffmanTable {
 public:
  // Empty when the codes do not fit.
  static std::optional<CJbig2HuffmanTable> Build(std::vector<CJbig2HuffmanLine> lines);
  // Value i gets a code of lengths[i] bits.
  static std::optional<CJbig2HuffmanTable> FromCodeLengths(ByteSpan lengths);
  // From the data of a tables segment.
  static std::optional<CJbig2HuffmanTable> Parse(ByteSpan data);
  // Table B.1 to B.15.
  static const CJbig2HuffmanTable& Standard(int number);

  // False when no code matches. An empty value is "out of band".
  bool Decode(CBitReader& reader, std::optional<int64_t>* value) const;

 private:
  static constexpr size_t kMaxPrefixLength = 32;

  std::vector<CJbig2HuffmanLine> lines_;  // in the order of their codes
  std::array<uint32_t, kMaxPrefixLength + 1> counts_{};
};
