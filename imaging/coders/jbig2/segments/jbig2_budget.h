#pragma once

#include "base/checked_math.h"
#include "imaging/coders/coder_errors.h"
#include "imaging/coders/jbig2/jbig2_bitmap.h"
#include "imaging/coders/picture_limits.h"

// Bounds the time and memory of one page. A few bytes of arithmetic code can announce any number
// of bitmaps and instances, so the size of the data bounds nothing.
class CJbig2Budget {
 public:
  // Each dictionary entry, instance or grid cell counts as this many pixels.
  static constexpr uint64_t kItemCost = 32;

  CJbig2Budget(uint32_t page_width, uint32_t page_height)
      : left_(kImgMaxPixels +
              kPasses * std::min(uint64_t{page_width} * page_height, kImgMaxPixels)) {}

  ErrCode Spend(uint64_t count, uint64_t cost = kItemCost) {
    const std::optional<uint64_t> total = CheckedMul<uint64_t>(count, cost);
    if (!total || *total > left_) return kErrCodecsTooLarge;
    left_ -= *total;
    return kOk;
  }

  ErrCode SpendOn(const CJbig2Bitmap& bitmap) { return Spend(1, kItemCost + bitmap.Data().size()); }

  ErrCode NewBitmap(int64_t width, int64_t height, CJbig2Bitmap* bitmap) {
    if (!std::in_range<uint32_t>(width) || !std::in_range<uint32_t>(height)) {
      return kErrCodecsCorrupted;
    }
    RETURN_IF_FAILED(Spend(kBitmapCost, 1));
    RETURN_IF_FAILED(Spend(width + 8, height + 1));
    return bitmap->Init(width, height);
  }

 private:
  static constexpr uint64_t kPasses = 4;
  static constexpr uint64_t kBitmapCost = 256;

  uint64_t left_;
};
