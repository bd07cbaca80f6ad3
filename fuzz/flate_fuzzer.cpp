#include "base/filters/flate.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Bytes output;
  Flt_FlateDecode({data, size}, &output, 1 << 22);
  return 0;
}
