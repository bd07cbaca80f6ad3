#pragma once

#include "imaging/codecs/support/format_errors.h"
#include "imaging/core/image_types.h"

// Checks a size from a file's header. `pixels_in_data` is the most that the rest of the file can
// code: a cut file still opens, but a few bytes cannot make us allocate a huge page.
inline ErrCode Codec_CheckPageSize(uint64_t width, uint64_t height,
                                   uint64_t pixels_in_data = kImgMaxPixels) {
  constexpr uint64_t kMostMissingPixels = uint64_t{1} << 26;
  if (width == 0 || height == 0) return kErrFormatCorrupted;
  if (!Img_IsSizeAllowed(width, height)) {
    return Codec_TooLarge(Codec_ClaimedSizeText(width, height));
  }
  return width * height > pixels_in_data + kMostMissingPixels ? kErrFormatCorrupted : kOk;
}
