#pragma once

// Drawing text as text settings describe it.

#include <string_view>

#include "tools-app/model/records/text_settings.h"
#include "ui/draw/canvas.h"

// `height` as in a LOGFONT; the angle is counter-clockwise, in degrees.
CScopedFont Ui_CreateSampleFont(const CFontSpec& font, int height, double width_percent = 100,
                                double angle = 0);
// In the selected font: filled or, with an outline of so many pixels, hollow.
void Ui_DrawSampleText(HDC dc, POINT at, std::wstring_view text, COLORREF color, int outline = 0);
