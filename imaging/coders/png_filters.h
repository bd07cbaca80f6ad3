#pragma once

#include "base/types.h"

// The row filters of PNG, which PDF's predictors share. `previous` is the unfiltered row above
// (zeros for the first) and at least as long as `row`. A type other than 1 to 4 changes nothing.

// The last of the filter types; a row tagged with a greater one is damaged.
inline constexpr uint8_t kPngLastFilterType = 4;

void Codec_PngUnfilterRow(MutableByteSpan row, ByteSpan previous, uint32_t bits_per_pixel,
                          uint8_t filter_type);
void Codec_PngFilterRow(ByteSpan row, ByteSpan previous, uint32_t bits_per_pixel,
                        uint8_t filter_type, MutableByteSpan filtered);
