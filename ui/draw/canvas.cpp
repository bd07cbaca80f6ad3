#include "ui/draw/canvas.h"

#include <algorithm>

CCanvas::CCanvas(SIZE size) : size_(size) {
  if (size.cx <= 0 || size.cy <= 0) return;
  const BITMAPINFO info = {{sizeof(BITMAPINFOHEADER), size.cx, -size.cy, 1, 32, BI_RGB}};
  void* bits = nullptr;
  bitmap_.Reset(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  dc_.Reset(CreateCompatibleDC(nullptr));
  if (!bitmap_ || !dc_) return;
  pixels_ = static_cast<uint32_t*>(bits);
  SelectObject(dc_.Get(), bitmap_.Get());
  SetBkMode(dc_.Get(), TRANSPARENT);
}

std::span<uint32_t> CCanvas::Pixels() const {
  GdiFlush();
  return {pixels_, pixels_ ? static_cast<size_t>(size_.cx) * size_.cy : 0};
}

void CCanvas::CopyTo(HDC target, POINT at) const {
  BitBlt(target, at.x, at.y, size_.cx, size_.cy, dc_.Get(), 0, 0, SRCCOPY);
}

void CCanvas::BlendTo(HDC target, POINT at, double opacity) const {
  const BLENDFUNCTION blend = {
      AC_SRC_OVER, 0, static_cast<BYTE>(std::clamp(opacity, 0.0, 1.0) * 255), AC_SRC_ALPHA};
  GdiAlphaBlend(target, at.x, at.y, size_.cx, size_.cy, dc_.Get(), 0, 0, size_.cx, size_.cy, blend);
}

CScopedBitmap CCanvas::DetachBitmap() {
  dc_.Reset();
  pixels_ = nullptr;
  return std::move(bitmap_);
}
