#pragma once

#include "imaging/codecs/tiff/tiff_layout.h"

// Horizontal differencing (Predictor 2), in place on one row of a tile.

bool Tiff_CanUndoDifferences(const TiffLayout& layout);
void Tiff_UndoDifferences(const TiffLayout& layout, MutableByteSpan row);
// For samples of 8 bits.
void Tiff_TakeDifferences(const TiffLayout& layout, MutableByteSpan row);
