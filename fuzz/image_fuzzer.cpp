#include <algorithm>

#include "imaging/codecs/iqv_image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  constexpr int32_t kMostPages = 4;
  ImagePtr image;
  int32_t count = 0;
  IQV_CreateImage(&image);
  if (Err_Failed(IQV_OpenImageMemory(image.get(), {data, size}))) return 0;
  IQV_GetPageCount(image.get(), &count);
  for (int32_t i = 0; i < std::min(count, kMostPages); ++i) {
    ImagePagePtr page;
    uint32_t color = 0;
    IQV_GetPage(image.get(), i, &page);
    IQV_GetPixel(page.get(), 0, 0, &color);
  }
  return 0;
}
