#pragma once

#include "base/filters/filter.h"

ErrCode Flt_AsciiHexEncode(ByteSpan input, Bytes* output);
ErrCode Flt_AsciiHexDecode(ByteSpan input, Bytes* output);

ErrCode Flt_Ascii85Encode(ByteSpan input, Bytes* output);
// kErrIoTooLarge, after everything was decoded, when the end marker is missing.
ErrCode Flt_Ascii85Decode(ByteSpan input, Bytes* output);
