#pragma once

#include <functional>

#include "imaging/codecs/tiff/tiff_layout.h"

// One decoded row of a tile, with the samples of each pixel together, and where it goes.
struct TiffRow {
  ByteSpan samples;
  uint32_t x = 0;
  uint32_t y = 0;
  uint32_t count = 0;      // the pixels that lie inside the page
  MutableByteSpan target;  // the page's row, from x on
};

// Turns samples into pixels of the layout's PixelType().
using CTiffPixelConverter = std::function<void(const TiffRow& row)>;

// Refuses a layout that does not fit its photometric. `owner` may be null. Given
// `takes_differences`, a converter that undoes horizontal differencing itself may be chosen, and
// says so there.
ErrCode Tiff_SelectConverter(const TiffLayout& layout, const CTiffDirectory& directory,
                             const CTiffDirectory* owner, CTiffPixelConverter* converter,
                             bool* takes_differences = nullptr);
