#pragma once

#include "imaging/coders/jbig2/jbig2_types.h"
#include "imaging/coders/jbig2/segments/jbig2_segment.h"

// The data of a segment that has no number yet. A text region refers to the segment before it.
struct Jbig2EncodedSegment {
  Jbig2SegmentType type;
  Bytes data;
};
using Jbig2EncodedPage = std::vector<Jbig2EncodedSegment>;

// The page information, then a generic region or a symbol dictionary and a text region.
ErrCode Jbig2_EncodePage(const CJbig2Bitmap& page, Jbig2Method method, Jbig2EncodedPage* segments);
