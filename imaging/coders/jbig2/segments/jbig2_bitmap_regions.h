#pragma once

#include "base/byte_reader.h"
#include "imaging/coders/jbig2/jbig2_bitmap.h"

// These read a segment's data from behind the region information into a white bitmap.

// T.88 7.4.6. Damaged MMR data is kWarnCodecsCorrupted.
ErrCode Jbig2_DecodeGenericRegion(CByteReader& reader, CJbig2Bitmap* region);
// T.88 7.4.7.
ErrCode Jbig2_DecodeRefinementRegion(CByteReader& reader, const CJbig2Bitmap& reference,
                                     CJbig2Bitmap* region);

// The length of an immediate generic region whose header gives none (T.88 7.2.7). Its last four
// bytes are the number of rows. More than data.size() when the end is missing.
size_t Jbig2_MeasureGenericRegion(ByteSpan data);
