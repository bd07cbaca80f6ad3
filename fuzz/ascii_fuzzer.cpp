#include "base/filters/ascii.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Bytes output;
  Flt_AsciiHexDecode({data, size}, &output);
  Flt_Ascii85Decode({data, size}, &output);
  return 0;
}
