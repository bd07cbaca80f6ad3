#pragma once

#include "base/win/scoped_gdi.h"
#include "imaging/core/pixels/raster.h"

// Describes rows of 32-bit pixels from the top.
BITMAPINFO Img_DescribePixels(uint32_t width, uint32_t height);

// A memory device context over pixels that we can reach.
class CDibSection {
 public:
  ErrCode Create(uint32_t width, uint32_t height);

  HDC Dc() const { return dc_.Get(); }
  // Call GdiFlush between drawing and reading.
  PixelSpan Row(uint32_t y) const { return {pixels_ + size_t{y} * width_, width_}; }

 private:
  // The context goes first, which frees the bitmap for its own deletion.
  CScopedBitmap bitmap_;
  CScopedDc dc_;
  Bgra* pixels_ = nullptr;
  uint32_t width_ = 0;
};
