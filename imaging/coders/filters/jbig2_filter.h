#pragma once

#include "base/filters/filter.h"
#include "imaging/coders/jbig2/jbig2_types.h"

// PDF's JBIG2Decode, with the conventions of base/filters/filter.h. A picture
// of more pixels than the program handles is kErrCodecsTooLarge before anything is decoded; `limit`
// bounds the bytes of one within that. Raw rows are padded to whole
// bytes, and 0 is black.

// `globals` may be empty and `info` null. Damage is said as base/filters/damage.h says it: a page
// that is only partly decoded is kWarnDataDamaged, one that could not be decoded kErrDataDamaged.
ErrCode Flt_Jbig2Decode(ByteSpan input, Bytes* output, ByteSpan globals = {},
                        Jbig2PageInfo* info = nullptr, size_t limit = kFltMaxOutput);
ErrCode Flt_Jbig2Encode(ByteSpan input, Bytes* output, uint32_t width, uint32_t height,
                        Jbig2Method method);
