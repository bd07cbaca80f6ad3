#pragma once

#include <optional>

#include "base/win/scoped_gdi.h"

using CScopedIcon = CScopedResource<HICON, DestroyIcon>;

// An icon resource of the program at this size, or null. It is kept until the program ends.
HICON Ui_GetIcon(int id, int size);
// With a tint the icon's silhouette is drawn in that colour.
void Ui_DrawIconAlpha(HDC dc, POINT at, int size, HICON icon, double opacity = 1,
                      std::optional<COLORREF> tint = {});
// A 32-bit copy for a drag image, with alpha = (the source's, or 255 where that is 0) * opacity.
CScopedBitmap Ui_CreateScaledBitmap(HBITMAP bitmap, double opacity);
