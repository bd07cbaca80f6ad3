#include "imaging/coders/jpeg/jpeg_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CJpegCodec codec;
  JpegHeader header;
  if (codec.PrepareDecode({data, size}, &header) == kOk) {
    codec.ReadRows([](uint32_t, ByteSpan) { return kOk; });
  }
  return 0;
}
