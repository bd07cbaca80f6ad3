#pragma once

#include "pdf/objects/color/color_space.h"

struct CPdfTransferSet;

// A colour in a space, with the RGB value last computed for it.
class CPdfColor {
 public:
  CPdfColorSpace* ColorSpace() const { return space_; }
  std::span<const double> Components() const { return {components_.data(), count_}; }
  const PdfRgb& Rgb() const { return rgb_; }

  // The components are kept when the new space has as many; otherwise they become 0.
  void SetColorSpace(CPdfColorSpace* space);
  void SetComponents(std::span<const double> values);
  // Clamps the components into the space's ranges and converts them; missing ones count as 0.
  void ComputeRgb(PdfRenderingIntent intent = kPdfDefaultIntent,
                  const CPdfTransferSet* transfer = nullptr);

 private:
  CPdfColorSpace* space_ = nullptr;
  size_t count_ = 0;
  PdfRgb rgb_{};
  std::array<double, kPdfMaxComponents> components_{};
};
