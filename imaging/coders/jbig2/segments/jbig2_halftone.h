#pragma once

#include "imaging/coders/jbig2/segments/jbig2_budget.h"
#include "imaging/coders/jbig2/segments/jbig2_referred.h"

// T.88 6.7 and 7.4.4.
ErrCode Jbig2_DecodePatternDictionary(CByteReader& reader, CJbig2Budget& budget,
                                      CJbig2PatternDictionary* dictionary);
// T.88 6.6 and 7.4.5, from behind the region information.
ErrCode Jbig2_DecodeHalftoneRegion(CByteReader& reader, const Jbig2Referred& referred,
                                   CJbig2Budget& budget, CJbig2Bitmap* region);
