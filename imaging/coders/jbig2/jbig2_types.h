#pragma once

#include <cstdint>
#include <string_view>

inline constexpr std::string_view kJbig2Signature = "\x97JB2\r\n\x1A\n";

// All three are lossless.
enum class Jbig2Method { kStandard = 0, kCropBorders = 1, kSymbols = 2 };

enum class Jbig2Organisation {
  kEmbedded,  // for PDF: no file header, no end-of-page or end-of-file segments
  kSequential,
  kRandomAccess,
};

struct Jbig2PageInfo {
  uint32_t width = 0;
  uint32_t height = 0;
  uint32_t x_resolution = 0;  // pixels a metre; 0: unknown
  uint32_t y_resolution = 0;
  bool striped = false;
};
