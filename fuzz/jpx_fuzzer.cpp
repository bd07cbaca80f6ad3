#include "imaging/coders/filters/jpx_filter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Bytes output;
  Flt_JpxDecode({data, size}, &output, nullptr, 1 << 20);
  return 0;
}
