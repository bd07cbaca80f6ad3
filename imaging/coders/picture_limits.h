#pragma once

#include <cstdint>

// The one limit on the pixels of a page, and of all frames that are decoded together.
#ifdef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
inline constexpr uint64_t kImgMaxPixels = uint64_t{1} << 22;
#else
inline constexpr uint64_t kImgMaxPixels = uint64_t{1} << 30;
#endif
// What a decoder may hold for one picture besides the rows it delivers: the samples or
// coefficients of the whole picture that some formats keep while they decode.
inline constexpr uint64_t kImgMaxDecoderBytes = kImgMaxPixels;

constexpr bool Img_IsSizeAllowed(uint64_t width, uint64_t height) {
  return width != 0 && height != 0 && width <= kImgMaxPixels / height;
}
