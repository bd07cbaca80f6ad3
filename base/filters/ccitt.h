#pragma once

#include "base/filters/fax_params.h"
#include "base/filters/filter.h"

// Fails when the input holds fewer than `params.rows` rows.
ErrCode Flt_CcittEncode(ByteSpan input, Bytes* output, const FaxParams& params);
// Decodes until the data ends, whatever `params.rows` says.
ErrCode Flt_CcittDecode(ByteSpan input, Bytes* output, const FaxParams& params,
                        size_t limit = kFltMaxOutput);
