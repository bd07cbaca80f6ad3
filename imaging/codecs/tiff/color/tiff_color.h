#pragma once

// Colour arithmetic. Results are blue, green, red.

#include <array>
#include <cstdint>

using TiffBgr = std::array<uint8_t, 3>;
using TiffVector = std::array<double, 3>;
using TiffMatrix = std::array<TiffVector, 3>;

// To linear red, green and blue, for the white point D65.
inline constexpr TiffMatrix kTiffXyzToSrgb = {{{3.240479, -1.53715, -0.498535},
                                               {-0.969256, 1.875992, 0.041556},
                                               {0.055648, -0.204043, 1.057311}}};

TiffVector Tiff_Transform(const TiffMatrix& matrix, const TiffVector& vector);

// `lightness` runs from 0 to 255.
TiffBgr Tiff_LabToBgr(uint8_t lightness, int a, int b);
uint8_t Tiff_LogLToGray(int16_t code);
TiffBgr Tiff_LogLuv24ToBgr(uint32_t code);
TiffBgr Tiff_LogLuv32ToBgr(uint32_t code);

// YCbCr in 16.16 fixed point.
class CTiffYCbCrConverter {
 public:
  // The shares of red, green and blue in the luma; green's is positive.
  explicit CTiffYCbCrConverter(const TiffVector& luma);

  TiffBgr ToBgr(int y, int cb, int cr) const;

 private:
  int64_t cr_to_red_;
  int64_t cb_to_blue_;
  int64_t cr_to_green_;
  int64_t cb_to_green_;
};
