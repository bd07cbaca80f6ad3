#pragma once

#include "base/filters/filter.h"

// LZW as PDF and TIFF define it: codes of 9 to 12 bits.
class CLzwCoder {
 public:
  enum class Status {
    kEndCode,      // the end-of-data code was met
    kInputEnded,   // the data has no end code
    kOutputFull,   // the limit was reached
    kInvalidCode,  // what came before it has been decoded
  };

  // Appends at most `limit` bytes. A first clear code with its low bits first marks the old
  // TIFF variant.
  static Status Decode(ByteSpan input, bool early_change, size_t limit, Bytes* output);
  // Always with early change.
  static void Encode(ByteSpan input, Bytes* output);
};

ErrCode Flt_LzwEncode(ByteSpan input, Bytes* output);
// Keeps what was decoded before an invalid code or a missing end code, which is damage as
// base/filters/damage.h says it.
ErrCode Flt_LzwDecode(ByteSpan input, Bytes* output, bool early_change = true,
                      size_t limit = kFltMaxOutput);
