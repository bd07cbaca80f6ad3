#pragma once

#include "base/filters/filter.h"
#include "imaging/coders/jpx/jpx_codec.h"

// PDF's JPXDecode, with the conventions of base/filters/filter.h. A picture
// of more pixels than the program handles is kErrCodecsTooLarge before anything is decoded; `limit`
// bounds the bytes of one within that.

ErrCode Flt_JpxInfo(ByteSpan input, JpxHeader* header);
// What becomes of a palette in the data: applied, or left to a colour space of the document,
// which then takes the indexes.
enum class JpxPalette { kApplied, kIndexes };

// Rows of header->RowBytes() bytes; colour is red, green, blue. `header` may be null.
ErrCode Flt_JpxDecode(ByteSpan input, Bytes* output, JpxHeader* header = nullptr,
                      size_t limit = kFltMaxOutput, JpxPalette palette = JpxPalette::kApplied);
// The same, of data read by position as the decoder asks for it.
ErrCode Flt_JpxDecode(CJpxSource& input, Bytes* output, JpxHeader* header = nullptr,
                      size_t limit = kFltMaxOutput, JpxPalette palette = JpxPalette::kApplied);
// Takes rows without gaps, of 1 (gray) or 3 (blue, green, red) bytes a pixel, and writes a code
// stream. Quality 100 is lossless.
ErrCode Flt_JpxEncode(ByteSpan input, Bytes* output, uint32_t width, uint32_t height,
                      uint32_t bytes_per_pixel, int quality);
