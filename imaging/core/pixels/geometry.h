#pragma once

// The operations that move pixels without changing them.

#include "imaging/core/pixels/raster.h"

// The area must lie inside the source.
ErrCode Img_CopyArea(const Raster& source, const ImgRect& area, Raster* copy);
void Img_Flip(Raster* raster, ImgFlip direction);
ErrCode Img_Turn(Raster* raster, ImgTurn turn);
