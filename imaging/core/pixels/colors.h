#pragma once

// The operations that change or count colours. Areas must lie inside the raster.

#include <functional>

#include "imaging/core/pixels/raster.h"

using ToneCurve = std::array<uint8_t, 256>;

// Percentages, as IQV_AdjustColors takes them.
ToneCurve Img_AdjustmentCurve(double brightness, double contrast, double gamma);
// level ^ (1 / gamma)
ToneCurve Img_GammaCurve(double gamma);
ToneCurve Img_InversionCurve();
// Spares alpha. On the whole of an indexed raster it changes the palette.
void Img_ApplyCurve(Raster* raster, const ImgRect& area, const ToneCurve& curve);

// Lets `edit` change each row of the area as Bgra. What the raster's key makes clear comes with an
// alpha of 0 and stays clear while its alpha stays below half.
void Img_EditRows(Raster* raster, const ImgRect& area,
                  const std::function<void(uint32_t y, PixelSpan pixels)>& edit);

void Img_Fill(Raster* raster, uint32_t color);
// A colour key that the new type cannot hold as alpha stays a colour key.
ErrCode Img_Convert(Raster* raster, const PixelFormat& format, bool dither);
// With `key_clear`, the wholly transparent pixels become a colour key of the result (see
// CColorKey); the rest of the alpha is blended as by Img_Convert.
ErrCode Img_ConvertKeyed(Raster* raster, const PixelFormat& format, bool dither, bool key_clear);
// Does nothing to a row of another type than kRgb24 and kRgba32.
void Img_SwapRedBlue(PagePixelType type, MutableByteSpan row);

uint32_t Img_CountColors(const Raster& raster, const ImgRect& area);
bool Img_IsGray(const Raster& raster);
void Img_CompactPalette(Raster* raster);
// Makes the palette of a decoded raster cover every index that its pixels hold.
void Img_CoverIndexes(Raster* raster);
