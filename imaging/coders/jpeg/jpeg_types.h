#pragma once

#include <cstdint>

enum class JpegColorSpace { kUnknown = 0, kGray = 1, kRgb = 2, kYCbCr = 3, kCmyk = 4, kYcck = 5 };

// The kind of the start-of-frame marker.
enum class JpegFrameType {
  kBaseline = 0,
  kExtended = 1,
  kProgressive = 2,
  kExtendedArithmetic = 3,
  kProgressiveArithmetic = 4,
};

struct JpegHeader {
  uint32_t width = 0;
  uint32_t height = 0;
  uint32_t components = 0;
  uint32_t precision = 8;  // as stored: 8 or 12; decoded samples always have 8 bits
  JpegColorSpace color_space = JpegColorSpace::kUnknown;
  JpegFrameType frame_type = JpegFrameType::kBaseline;
  uint32_t dpi_x = 0;  // 0: not given
  uint32_t dpi_y = 0;

  bool IsColor() const { return color_space != JpegColorSpace::kGray; }
};

inline constexpr int kJpegDefaultQuality = 75;
// From this quality on, colour is not subsampled.
inline constexpr int kJpegFullColourQuality = 100;
// The longest side that the encoder takes.
inline constexpr uint32_t kJpegMostSide = 65500;

struct JpegEncodeParams {
  uint32_t width = 0;
  uint32_t height = 0;
  bool color = true;  // rows hold blue, green, red; otherwise gray
  int quality = kJpegDefaultQuality;
  uint32_t precision = 8;  // or 12; the rows hold 8-bit samples either way
};
