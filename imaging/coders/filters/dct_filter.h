#pragma once

#include "base/filters/filter.h"
#include "imaging/coders/jpeg/jpeg_types.h"

// PDF's DCTDecode, with the conventions of base/filters/filter.h. A picture
// of more pixels than the program handles is kErrCodecsTooLarge before anything is decoded; `limit`
// bounds the bytes of one within that.

// Reports the precision of the decoded samples, which is always 8.
ErrCode Flt_DctInfo(ByteSpan input, JpegHeader* header);
// Rows of width x components bytes; RGB is red, green, blue and CMYK is as stored.
ErrCode Flt_DctDecode(ByteSpan input, Bytes* output, JpegColorSpace output_space,
                      size_t limit = kFltMaxOutput);
// Takes rows without gaps: gray, or blue, green, red.
ErrCode Flt_DctEncode(ByteSpan input, Bytes* output, uint32_t width, uint32_t height, bool gray,
                      int quality);
