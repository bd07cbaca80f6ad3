#include "base/filters/lzw.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Bytes output;
  Flt_LzwDecode({data, size}, &output, size % 2 != 0, 1 << 22);
  return 0;
}
