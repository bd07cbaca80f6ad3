#pragma once

#include "base/types.h"

enum class PngFilter : uint8_t { kNone = 0, kSub = 1, kUp = 2, kAverage = 3, kPaeth = 4 };

// A set of filters that a writer may choose from.
using PngFilterMask = uint8_t;
constexpr PngFilterMask Codec_PngFilterMask(PngFilter filter) {
  return static_cast<PngFilterMask>(0x08 << static_cast<int>(filter));
}
inline constexpr PngFilterMask kPngAllFilters = 0xF8;

// Reverses a filter in place. `previous` is the unfiltered row above, at least as long as `row`
// and all zeros for a first row. A type above 4 leaves the row as it is.
void Codec_PngUnfilterRow(MutableByteSpan row, ByteSpan previous, uint32_t bits_per_pixel,
                          uint8_t filter_type);

// Filters the rows of one picture or interlace pass, each with the cheapest enabled filter.
class CPngRowFilter {
 public:
  CPngRowFilter(size_t row_bytes, uint32_t bits_per_pixel, PngFilterMask enabled);

  // Takes the next row and returns its type byte and filtered bytes, valid until the next call.
  ByteSpan ChooseFilter(ByteSpan row);

 private:
  size_t pixel_bytes_;
  PngFilterMask enabled_;
  Bytes previous_;
  Bytes best_;
  Bytes trial_;
};
