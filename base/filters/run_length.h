#pragma once

#include "base/filters/filter.h"

// Refuses empty input.
ErrCode Flt_RunLengthEncode(ByteSpan input, Bytes* output);
ErrCode Flt_RunLengthDecode(ByteSpan input, Bytes* output, size_t limit = kFltMaxOutput);
