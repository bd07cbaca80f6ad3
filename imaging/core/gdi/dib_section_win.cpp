#include "imaging/core/gdi/dib_section.h"

BITMAPINFO Img_DescribePixels(uint32_t width, uint32_t height) {
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = static_cast<LONG>(width);
  info.bmiHeader.biHeight = -static_cast<LONG>(height);
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  return info;
}

ErrCode CDibSection::Create(uint32_t width, uint32_t height) {
  const BITMAPINFO info = Img_DescribePixels(width, height);
  void* pixels = nullptr;
  dc_.Reset(CreateCompatibleDC(nullptr));
  bitmap_.Reset(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &pixels, nullptr, 0));
  if (!dc_ || !bitmap_ || !SelectObject(dc_.Get(), bitmap_.Get())) return kErrImgGdi;
  pixels_ = static_cast<Bgra*>(pixels);
  width_ = width;
  return kOk;
}
