#pragma once

#include "imaging/core/pixels/raster.h"

// The palette of at most `colors` entries that suits the raster, blended onto its backdrop: its
// own colours when they are few enough.
std::vector<PaletteEntry> Img_BuildPalette(const Raster& raster, uint32_t colors, bool dither);
