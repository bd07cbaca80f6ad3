#pragma once

#include "base/filters/fax_params.h"
#include "base/filters/filter.h"

// Fails when the input holds fewer than `params.rows` rows.
ErrCode Flt_CcittEncode(ByteSpan input, Bytes* output, const FaxParams& params);
// The raw rows that a reader takes, which its own size bounds, since CCITT data has no header:
// the first `rows` rows, each cut to the bytes of `columns` pixels or padded with white. 0: as the
// data has.
struct FaxOutputSize {
  uint32_t columns = 0;
  uint32_t rows = 0;
};

// Decodes until the data ends, whatever `params.rows` says, or until `size` has its rows. Invalid
// codes, runs beyond the row, a row cut short or fewer rows than `size` or else `params.rows` asks
// are said by the damage report, with the rows that were read.
ErrCode Flt_CcittDecode(ByteSpan input, Bytes* output, const FaxParams& params,
                        size_t limit = kFltMaxOutput, FaxOutputSize size = {});
