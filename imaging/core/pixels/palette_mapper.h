#pragma once

#include "imaging/core/color_index_map.h"
#include "imaging/core/pixels/raster.h"

// Finds the palette entries for opaque pixels: the nearest ones, or by Floyd-Steinberg error
// diffusion. A palette of grays is matched by luminance. The `reserved` entry, a transparent one,
// is never found for a colour, even its own: a clear pixel is not a colour.
class CPaletteMapper {
 public:
  CPaletteMapper(const PixelFormat& format, bool dither, uint32_t reserved = kImgNoColor);

  void MapRow(std::span<const Bgra> pixels, MutableByteSpan indexes);

 private:
  uint8_t Search(Bgra color) const;
  uint8_t Nearest(Bgra color);
  template <size_t kChannels>
  void DiffuseRow(std::span<const Bgra> pixels, MutableByteSpan indexes);

  Palette palette_;
  uint32_t count_;
  uint32_t reserved_;
  bool gray_;
  bool dither_;
  std::array<uint8_t, 256> by_luminance_{};
  // Colours of the palette itself never go through the coarse cache.
  CColorIndexMap exact_;
  std::array<uint8_t, 256> exact_indexes_{};
  std::vector<int16_t> cache_;
  // In sixteenths, with one spare pixel at each end.
  std::vector<int32_t> errors_;
  std::vector<int32_t> next_errors_;
  bool leftward_ = false;
};
