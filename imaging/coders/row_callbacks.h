#pragma once

#include <functional>

#include "base/error.h"
#include "base/types.h"

// A failure that one of these returns (a cancel, say) ends the coding and is passed on.

// Takes decoded row y; rows arrive from the top.
using CoderRowSink = std::function<ErrCode(uint32_t y, ByteSpan row)>;
// Fills the buffer with the next row from the top.
using CoderRowSource = std::function<ErrCode(MutableByteSpan row)>;
