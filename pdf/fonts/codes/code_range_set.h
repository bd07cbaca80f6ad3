#pragma once

#include "base/types.h"

inline constexpr uint16_t kFontNoValue = 0xFFFF;
inline constexpr size_t kFontCodeCount = 0x10000;

// A map of 16-bit codes to 16-bit values, held as runs of codes. Copy it by assignment.
struct CCodeRangeSet {
  struct Block {
    uint16_t first = 0;
    std::vector<uint16_t> values;

    uint16_t Last() const { return static_cast<uint16_t>(first + values.size() - 1); }
  };

  // For a code above all that the set holds; the default value is not stored.
  void Append(uint16_t code, uint16_t value);

  std::vector<Block> blocks;
  uint16_t default_value = kFontNoValue;
};

// Replaces the blocks by the values, indexed by code, that differ from the default.
void Font_BuildCodeRangeSet(CCodeRangeSet* set, std::span<const uint16_t> values);
uint16_t Font_CodeToValue(const CCodeRangeSet& set, uint16_t code);
