#pragma once

#include <array>

#include "base/types.h"

// How the bytes of a composite font's string are cut into codes: by ranges of codes of one to four
// bytes, in which each byte lies within the bounds of its place.
class CCodeSpace {
 public:
  static constexpr size_t kMaxCodeLength = 4;

  // False, and nothing added, unless both bounds have the same length of one to four bytes.
  bool Add(ByteSpan low, ByteSpan high);
  void Append(const CCodeSpace& other);
  bool IsEmpty() const { return ranges_.empty(); }

  // The length of the code that `bytes` start with, at most their size. Bytes in no range make a
  // code as long as the range that agrees with most of their leading bytes.
  size_t CodeLength(ByteSpan bytes) const;

 private:
  struct Range {
    size_t length;
    std::array<uint8_t, kMaxCodeLength> low;
    std::array<uint8_t, kMaxCodeLength> high;

    // How many leading bytes lie within their bounds.
    size_t Agreeing(ByteSpan bytes) const;
  };

  std::vector<Range> ranges_;
};

// The code space of a predefined CMap, by name ("90ms-RKSJ-H"); null for a name not known.
const CCodeSpace* Font_FindPredefinedCodeSpace(std::string_view name);
// The Windows code page whose characters the codes of a predefined CMap are, 0 for none: its
// codes are then CIDs or Unicode.
uint32_t Font_PredefinedCodePage(std::string_view name);
// Whether the codes of a predefined CMap are UTF-16, those of four bytes a surrogate pair.
bool Font_PredefinedCodesAreUtf16(std::string_view name);
