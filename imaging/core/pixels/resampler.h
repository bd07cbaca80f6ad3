#pragma once

#include <functional>

#include "imaging/core/pixels/row_unpacker.h"

using PixelRowSink = std::function<void(uint32_t y, PixelSpan pixels)>;

// Stretches a region, which must lie inside the source and not be empty, and hands the rows to
// `sink` from the top.
void Img_Resample(const CRowUnpacker& source, const ImgRegion& region, uint32_t width,
                  uint32_t height, ImgResample method, const PixelRowSink& sink);

// The type that can hold the mixed colours of this one.
PagePixelType Img_ContinuousType(const PixelFormat& format);

ErrCode Img_Resize(Raster* raster, uint32_t width, uint32_t height, ImgResample method);
// Counter-clockwise, into the bounding box.
ErrCode Img_Rotate(Raster* raster, double degrees, uint32_t background, ImgResample method);
