#pragma once

// The numbers of the enhanced metafile format, without the platform's headers.

#include <cstdint>

#include "imaging/codecs/metafile/emf_record_type.h"

enum class EmfMixMode : uint32_t { kXor = 7, kMask = 9, kNotXor = 10, kNop = 11, kCopy = 13 };
enum class EmfRegionMode : uint32_t { kAnd = 1, kOr, kXor, kDiff, kCopy };

// The third byte of a raster operation.
enum class EmfRop3 : uint8_t {
  kSourceInvert = 0x66,
  kSourceAnd = 0x88,
  kPatternAnd = 0xA0,
  kPatternWhereBlack = 0xB8,
  kSourceCopy = 0xCC,
  kSourcePaint = 0xEE,
  kPatternCopy = 0xF0,
};

constexpr bool Emf_UsesSource(EmfRop3 operation) {
  const auto table = static_cast<uint8_t>(operation);
  return ((table >> 2 ^ table) & 0x33) != 0;
}
