#pragma once

#include <string_view>

#include "ui/draw/canvas.h"
#include "ui/draw/colors.h"

// Fills

void Ui_FillRectangle(HDC dc, const RECT& rect, COLORREF color);
// From `first` at the top, or at the left, towards `second`.
void Ui_FillGradient(HDC dc, const RECT& rect, COLORREF first, COLORREF second, bool vertical);
// A fill whose ends fade into other colours over these fractions of its width.
void Ui_FillRect3D(HDC dc, const RECT& rect, COLORREF left, COLORREF fill, COLORREF right,
                   double left_fraction, double right_fraction);
// One-pixel edges inside the rectangle.
void Ui_DrawFrame3D(HDC dc, const RECT& rect, COLORREF top_left, COLORREF bottom_right);

struct PanelLook {
  COLORREF top;     // CLR_INVALID for no fill
  COLORREF bottom;  // the fill is a vertical gradient
  COLORREF border;
  int radius = 4;
  double opacity = 1;
};
// A rounded, smoothly outlined panel: the face of our buttons, tabs and frames.
void Ui_DrawPanel(HDC dc, const RECT& rect, const PanelLook& look);

// Text

inline constexpr wchar_t kFaceSans[] = L"Microsoft Sans Serif";
inline constexpr wchar_t kFaceArial[] = L"Arial";
inline constexpr UINT kTextOneLine = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS;
inline constexpr UINT kTextWrapped = DT_WORDBREAK | DT_NOPREFIX;

// The pixel height of a point size on the screen.
int Ui_PointsToPixels(int points);
CScopedFont Ui_CreateFont(const wchar_t* face, int points, int weight = FW_NORMAL,
                          bool underline = false);
CScopedFont Ui_DeriveFont(HFONT font, int weight, bool italic = false);
// In the selected font, on a transparent background.
void Ui_DrawText(HDC dc, std::wstring_view text, RECT rect, UINT format, COLORREF color);
// The colours a pixel of the device can take, as bits; fewer than 9 is a palette display.
int Ui_BitsPerPixel(HDC dc);
// One line or, given a width, wrapped to it.
SIZE Ui_MeasureText(HDC dc, std::wstring_view text, int wrap_width = 0);

// Glyphs

enum DrawDirection : unsigned {
  kDrawLeft = 0x01,
  kDrawUp = 0x02,
  kDrawRight = 0x04,
  kDrawDown = 0x08,
  kDrawThick = 0x10,
};

// A double chevron that starts in the box; `flags` is one direction, perhaps with kDrawThick.
void Ui_DrawChevron(HDC dc, const RECT& box, unsigned flags, COLORREF color);
// A chevron at the middle of each edge that `flags` names.
void Ui_DrawDragFrame(HDC dc, unsigned flags, const RECT& rect, COLORREF color);
// A filled triangle with a base of `size`, its box starting at the point.
void Ui_DrawArrowHead(HDC dc, POINT at, int size, DrawDirection direction, COLORREF color);
void Ui_DrawDropArrow(HDC dc, const RECT& rect);
