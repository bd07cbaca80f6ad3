#pragma once

#include "base/filters/filter.h"

// Refuses empty input.
ErrCode Flt_RunLengthEncode(ByteSpan input, Bytes* output);
// Data cut inside a run is said as base/filters/damage.h says it, with what came before kept.
ErrCode Flt_RunLengthDecode(ByteSpan input, Bytes* output, size_t limit = kFltMaxOutput);
