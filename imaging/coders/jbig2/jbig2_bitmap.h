#pragma once

#include "base/error.h"
#include "base/types.h"

enum class Jbig2Operator { kOr = 0, kAnd = 1, kXor = 2, kXnor = 3, kReplace = 4 };

struct Jbig2Box {
  uint32_t x = 0;
  uint32_t y = 0;
  uint32_t width = 0;
  uint32_t height = 0;
};

// One bit a pixel, the leftmost in the highest bit; 1 is black. Bits past the width are no pixels
// and may hold anything.
class CJbig2Bitmap {
 public:
  // All white. Either side may be 0; more pixels than a picture may have are refused.
  ErrCode Init(uint32_t width, uint32_t height);

  uint32_t Width() const { return width_; }
  uint32_t Height() const { return height_; }
  size_t RowBytes() const { return (size_t{width_} + 7) / 8; }
  // The bits of a row's last byte that are pixels.
  uint8_t LastByteMask() const { return static_cast<uint8_t>(0xFF << (8 - width_ % 8) % 8); }
  MutableByteSpan Row(uint32_t y) { return {data_.data() + y * RowBytes(), RowBytes()}; }
  ByteSpan Row(uint32_t y) const { return {data_.data() + y * RowBytes(), RowBytes()}; }
  // The rows, without gaps.
  MutableByteSpan Data() { return data_; }
  ByteSpan Data() const { return data_; }

  // 0 outside the bitmap.
  unsigned Pixel(int64_t x, int64_t y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    return data_[y * RowBytes() + x / 8] >> (7 - x % 8) & 1;
  }
  void SetPixel(uint32_t x, uint32_t y) { data_[y * RowBytes() + x / 8] |= 0x80 >> x % 8; }

  void Fill(bool black);
  void Invert();
  // `other` has the same size.
  void XorWith(const CJbig2Bitmap& other);
  // Combines `source`, with its corner at (x, y), into this bitmap. What lies outside is clipped.
  void Compose(const CJbig2Bitmap& source, int64_t x, int64_t y, Jbig2Operator op);
  // Copies an area; what lies outside this bitmap is white.
  ErrCode Extract(const Jbig2Box& box, CJbig2Bitmap* part) const;
  // The smallest box around the black pixels; the whole bitmap when there are none.
  Jbig2Box FindContentBox() const;

 private:
  Bytes data_;
  uint32_t width_ = 0;
  uint32_t height_ = 0;
};
