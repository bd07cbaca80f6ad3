#pragma once

#include "base/filters/filter.h"

ErrCode Flt_AsciiHexEncode(ByteSpan input, Bytes* output);
ErrCode Flt_AsciiHexDecode(ByteSpan input, Bytes* output);

ErrCode Flt_Ascii85Encode(ByteSpan input, Bytes* output);
// kErrIoTooLarge, after everything was decoded, when the end marker is missing.
ErrCode Flt_Ascii85Decode(ByteSpan input, Bytes* output);

// ASCIIHex or ASCII85 data decoded as it comes, a piece at a time, as the functions above decode it
// whole.
class CAsciiDecoder {
 public:
  explicit CAsciiDecoder(bool is_85) : is_85_(is_85) {}

  // Appends what `input` gives to `output`, up to the end marker.
  void Decode(ByteSpan input, Bytes* output);
  // Appends the bytes of a last, short ASCII85 group, once the data or its marker ended.
  void Finish(Bytes* output);
  // Whether the end marker was read.
  bool HasEnded() const { return has_ended_; }

 private:
  bool is_85_;
  int high_ = -1;       // ASCIIHex: the digit of a byte's high half, once read
  uint32_t value_ = 0;  // ASCII85: the group so far, of `digits_` digits
  size_t digits_ = 0;
  bool has_ended_ = false;
};
