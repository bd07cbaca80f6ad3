#pragma once

#include "base/error.h"
#include "imaging/core/image_types.h"

// The rows of a page, top row first, each padded to four bytes. A new buffer is all zeros.
class CFrameBuffer {
 public:
  CFrameBuffer() = default;
  CFrameBuffer(const CFrameBuffer&) = default;
  CFrameBuffer(CFrameBuffer&&) = default;
  CFrameBuffer& operator=(const CFrameBuffer&) = default;
  CFrameBuffer& operator=(CFrameBuffer&&) = default;
  ~CFrameBuffer();

  // Refuses a size that Img_IsSizeAllowed refuses.
  ErrCode Create(uint32_t width, uint32_t height, uint32_t bits_per_pixel);

  uint32_t Width() const { return width_; }
  uint32_t Height() const { return height_; }
  uint32_t BitsPerPixel() const { return bits_per_pixel_; }
  size_t RowBytes() const { return (size_t{width_} * bits_per_pixel_ + 7) / 8; }
  size_t Stride() const { return (RowBytes() + 3) / 4 * 4; }

  // RowBytes() bytes of row y < Height(). They stay valid as long as the buffer does.
  MutableByteSpan Row(uint32_t y) { return {pixels_.data() + y * Stride(), RowBytes()}; }
  ByteSpan Row(uint32_t y) const { return {pixels_.data() + y * Stride(), RowBytes()}; }

 private:
  Bytes pixels_;
  uint32_t width_ = 0;
  uint32_t height_ = 0;
  uint32_t bits_per_pixel_ = 0;
};
