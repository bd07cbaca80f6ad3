#include "imaging/coders/jbig2/jbig2_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CJbig2Codec codec;
  if (codec.OpenFile({data, size}) != kOk) codec.OpenEmbedded({data, size}, {});
  CJbig2Bitmap page;
  for (uint32_t index = 0; index < 3; ++index) codec.DecodePage(index, &page);
  return 0;
}
