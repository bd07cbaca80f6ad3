#pragma once

#include <functional>

#include "base/io/stream.h"

// A filter function transforms all of `input` and appends the result to `output`. What it
// appended before a failure stays there. A decoder that would append more than its limit stops
// with an out-of-memory code. Decoders say damaged or cut data as base/filters/damage.h says it;
// kErrFltCompression is an encoder's failure.

inline constexpr size_t kFltMaxOutput = size_t{1} << 30;

inline constexpr ErrCode kErrFltInvalidArgument =
    Err_Make(ErrFacilityId::kCodecs, ErrCommon::kInvalidArgument);
inline constexpr ErrCode kErrFltOutOfMemory =
    Err_Make(ErrFacilityId::kCodecs, ErrCommon::kOutOfMemory);
inline constexpr ErrCode kErrFltCompression =
    Err_Make(ErrFacilityId::kCodecs, ErrCommon::kCompressionError);

// The LZW and CCITT filters answer in the writer's facility.
inline constexpr ErrCode kErrCoderOutOfMemory =
    Err_Make(ErrFacilityId::kWriter, ErrCommon::kOutOfMemory);
inline constexpr ErrCode kErrCoderCompression =
    Err_Make(ErrFacilityId::kWriter, ErrCommon::kCompressionError);

using FilterFunction = std::function<ErrCode(ByteSpan input, Bytes* output)>;

// Runs a filter from a range of `source` (length -1: to its end) to the position of `destination`.
ErrCode Flt_Apply(CStream& destination, CStream& source, int64_t offset, int64_t length,
                  const FilterFunction& filter);
