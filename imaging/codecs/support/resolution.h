#pragma once

#include "base/checked_math.h"

inline constexpr double kMetresPerInch = 0.0254;

inline int32_t Codec_DpiFromPixelsPerMetre(double pixels) {
  return RoundCast<int32_t>(pixels * kMetresPerInch);
}

inline int32_t Codec_PixelsPerMetre(double dpi) { return RoundCast<int32_t>(dpi / kMetresPerInch); }
