#include "imaging/core/frame_buffer.h"

ErrCode CFrameBuffer::Create(uint32_t width, uint32_t height, uint32_t bits_per_pixel) {
  if (!Img_IsSizeAllowed(width, height)) {
    return Err_Make(ErrFacilityId::kFrameBuffer, ErrCommon::kTooLarge);
  }
  return Err_Guard(ErrFacilityId::kFrameBuffer, [&] {
    pixels_ = Bytes((size_t{width} * bits_per_pixel + 31) / 32 * 4 * height);
    width_ = width;
    height_ = height;
    bits_per_pixel_ = bits_per_pixel;
    return kOk;
  });
}
