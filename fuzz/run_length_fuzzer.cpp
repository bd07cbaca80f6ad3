#include "base/filters/run_length.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Bytes output;
  Flt_RunLengthDecode({data, size}, &output);
  return 0;
}
