#pragma once

#include "base/filters/filter.h"

inline constexpr int kFlateDefaultLevel = 6;
inline constexpr int kFlateBestLevel = 9;

ErrCode Flt_FlateEncode(ByteSpan input, Bytes* output, int level = kFlateBestLevel);
// Damaged or cut data is said as base/filters/damage.h says it: a warning once it gave some output.
ErrCode Flt_FlateDecode(ByteSpan input, Bytes* output, size_t limit = kFltMaxOutput);
