#pragma once

#include <array>
#include <memory>

#include "base/types.h"

// Red, green and blue from 0 to 1.
using PdfRgb = std::array<double, 3>;

enum class PdfRenderingIntent {
  kPerceptual = 0,
  kRelativeColorimetric = 1,
  kSaturation = 2,
  kAbsoluteColorimetric = 3,
};

// An x is a byte that is left alone.
enum class PdfPixelLayout { kRgb = 0, kBgr = 1, kXrgb = 2, kBgrx = 3 };

class CPdfColorTransform {
 public:
  virtual ~CPdfColorTransform() = default;

  virtual PdfRgb Convert(std::span<const double> components) = 0;
  virtual void ConvertRow(std::span<const uint16_t> levels, uint8_t* pixels,
                          PdfPixelLayout layout) = 0;
};

// Colour management that can be installed in a document. Where it answers null, and without one,
// the spaces use their own formulas.
class CPdfColorManager {
 public:
  using Transform = std::unique_ptr<CPdfColorTransform>;

  virtual ~CPdfColorManager() = default;

  virtual Transform CreateGrayTransform(PdfRenderingIntent) { return nullptr; }
  virtual Transform CreateRgbTransform(PdfRenderingIntent) { return nullptr; }
  virtual Transform CreateCmykTransform(PdfRenderingIntent) { return nullptr; }
  virtual Transform CreateLabTransform(const std::array<double, 3>& /*white_point*/,
                                       PdfRenderingIntent) {
    return nullptr;
  }
  virtual Transform CreateIccTransform(ByteSpan /*profile*/, PdfRenderingIntent) { return nullptr; }
};
