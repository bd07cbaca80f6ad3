#pragma once

#include <algorithm>
#include <functional>

#include "base/types.h"
#include "imaging/coders/coder_errors.h"

// A failure that one of these returns (a cancel, say) ends the coding and is passed on.

// Takes decoded row y; rows arrive from the top.
using CoderRowSink = std::function<ErrCode(uint32_t y, ByteSpan row)>;
// Fills the buffer with the next row from the top.
using CoderRowSource = std::function<ErrCode(MutableByteSpan row)>;

// Serves rows that lie without gaps in `rows`, and fails when they run out.
inline CoderRowSource Codec_RowsFrom(ByteSpan rows) {
  return [rows](MutableByteSpan row) mutable {
    if (rows.size() < row.size()) return kErrCodecsArgument;
    std::copy_n(rows.begin(), row.size(), row.begin());
    rows = rows.subspan(row.size());
    return kOk;
  };
}
