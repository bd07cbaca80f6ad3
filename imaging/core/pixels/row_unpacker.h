#pragma once

#include "imaging/core/pixels/raster.h"

// Whether a raster's transparent colour reads as an alpha of 0.
enum class ColorKey { kApply, kIgnore };

// Reads the rows of a raster of any type as Bgra.
class CRowUnpacker {
 public:
  explicit CRowUnpacker(const Raster& raster, ColorKey key = ColorKey::kApply);

  // The pixels must lie inside the raster.
  void Unpack(uint32_t x, uint32_t y, PixelSpan pixels) const;

  // Calls visit(y, pixels) for each row of an area inside the raster, until it answers false.
  template <typename Visit>
  bool ForEachRow(const ImgRect& area, Visit visit) const {
    std::vector<Bgra> pixels(static_cast<size_t>(area.Width()));
    for (auto y = static_cast<uint32_t>(area.top); y < static_cast<uint32_t>(area.bottom); ++y) {
      Unpack(static_cast<uint32_t>(area.left), y, pixels);
      if (!visit(y, PixelSpan(pixels))) return false;
    }
    return true;
  }

 private:
  const Raster& raster_;
  uint32_t key_;
  std::array<Bgra, 256> colors_;
};
