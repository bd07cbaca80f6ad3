#pragma once

#include <vector>

#include "imaging/core/pixels/raster.h"

// The wholly transparent pixels of a picture on its way to a type without alpha. They come out
// in a colour, or an index, that no other pixel of the result has, which becomes its key.
class CColorKey {
 public:
  CColorKey(uint32_t width, uint32_t height) : width_(width), clear_(size_t{width} * height) {}

  void NoteRow(uint32_t y, std::span<const Bgra> pixels);
  // Leaves a raster with alpha, or one with no transparent pixel, as it is. A kIndexed1 raster
  // needs a third entry, so it becomes kIndexed8.
  ErrCode Apply(Raster* raster) const;

 private:
  bool IsClear(uint32_t x, uint32_t y) const { return clear_[size_t{y} * width_ + x]; }
  void KeyGray(Raster* raster) const;
  void KeyColor(Raster* raster) const;
  void KeyIndexed(Raster* raster) const;

  uint32_t width_;
  std::vector<bool> clear_;
  bool any_ = false;
};

// Gives the pixels that a raster's key makes clear the colour (0x00BBGGRR), opaque, and drops
// the key: a picture whose clear parts are to meet another key. A gray raster becomes kRgb24 when
// the colour is not a gray; a raster with alpha, or without a key, stays as it is.
ErrCode Img_PaintKey(Raster* raster, uint32_t color);
