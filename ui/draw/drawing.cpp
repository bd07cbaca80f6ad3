#include "ui/draw/drawing.h"

#include <cmath>

namespace {

// Computes one row or column and stretches it: a GDI call for each line would be slow.
template <typename ColorAt>
void FillLines(HDC dc, const RECT& rect, bool vertical, ColorAt color_at) {
  if (Rect_IsEmpty(rect)) return;
  const CCanvas line(vertical ? SIZE{1, Rect_Height(rect)} : SIZE{Rect_Width(rect), 1});
  int position = 0;
  for (uint32_t& pixel : line.Pixels()) pixel = CCanvas::ToPixel(color_at(position++));
  const int mode = SetStretchBltMode(dc, COLORONCOLOR);
  StretchBlt(dc, rect.left, rect.top, Rect_Width(rect), Rect_Height(rect), line, 0, 0,
             line.Size().cx, line.Size().cy, SRCCOPY);
  SetStretchBltMode(dc, mode);
}

// How far the centre of a pixel lies inside a rounded rectangle at the origin.
double DepthInside(int x, int y, SIZE size, int radius) {
  const double across = std::min(x, static_cast<int>(size.cx) - 1 - x) + 0.5;
  const double down = std::min(y, static_cast<int>(size.cy) - 1 - y) + 0.5;
  if (across >= radius || down >= radius) return std::min(across, down);
  return radius - std::hypot(radius - across, radius - down);
}

uint32_t Premultiplied(COLORREF color, int alpha) {
  return static_cast<uint32_t>(alpha) << 24 |
         CCanvas::ToPixel(Ui_MixColors(kColorBlack, color, alpha, 255));
}

}  // namespace

void Ui_FillRectangle(HDC dc, const RECT& rect, COLORREF color) {
  const COLORREF previous = SetBkColor(dc, color);
  ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &rect, nullptr, 0, nullptr);
  SetBkColor(dc, previous);
}

void Ui_FillGradient(HDC dc, const RECT& rect, COLORREF first, COLORREF second, bool vertical) {
  const int extent = vertical ? Rect_Height(rect) : Rect_Width(rect);
  FillLines(dc, rect, vertical, [&](int i) { return Ui_MixColors(first, second, i, extent); });
}

void Ui_FillRect3D(HDC dc, const RECT& rect, COLORREF left, COLORREF fill, COLORREF right,
                   double left_fraction, double right_fraction) {
  const int width = Rect_Width(rect);
  const int fade_in = static_cast<int>(width * left_fraction + 0.5);
  const int fade_out = static_cast<int>(width * right_fraction);
  FillLines(dc, rect, false, [&](int x) {
    if (x < fade_in) return Ui_MixColors(left, fill, x, fade_in);
    const int from_right = width - 1 - x;
    return from_right < fade_out ? Ui_MixColors(right, fill, from_right, fade_out) : fill;
  });
}

void Ui_DrawFrame3D(HDC dc, const RECT& rect, COLORREF top_left, COLORREF bottom_right) {
  const auto [left, top, right, bottom] = rect;
  Ui_FillRectangle(dc, {left, top, right - 1, top + 1}, top_left);
  Ui_FillRectangle(dc, {left, top, left + 1, bottom - 1}, top_left);
  Ui_FillRectangle(dc, {right - 1, top, right, bottom}, bottom_right);
  Ui_FillRectangle(dc, {left, bottom - 1, right, bottom}, bottom_right);
}

void Ui_DrawPanel(HDC dc, const RECT& rect, const PanelLook& look) {
  const SIZE size = Rect_Size(rect);
  const CCanvas panel(size);
  if (!panel.IsValid()) return;
  uint32_t* pixel = panel.Pixels().data();
  const bool filled = look.top != CLR_INVALID;
  for (int y = 0; y < size.cy; ++y) {
    const COLORREF fill = Ui_MixColors(look.top, look.bottom, y, size.cy);
    const uint32_t inside = filled ? Premultiplied(fill, 255) : 0;
    for (int x = 0; x < size.cx; ++x, ++pixel) {
      const double depth = DepthInside(x, y, size, look.radius);
      if (depth >= 1.5) {
        *pixel = inside;
        continue;
      }
      const int outer = static_cast<int>(std::clamp(depth + 0.5, 0.0, 1.0) * 255);
      const int inner = static_cast<int>(std::clamp(depth - 0.5, 0.0, 1.0) * 255);
      *pixel = filled ? Premultiplied(Ui_MixColors(look.border, fill, inner, 255), outer)
                      : Premultiplied(look.border, outer - inner);
    }
  }
  panel.BlendTo(dc, {rect.left, rect.top}, look.opacity);
}

int Ui_PointsToPixels(int points) {
  static const int dots_per_inch = GetDeviceCaps(CClientDc(), LOGPIXELSY);
  return MulDiv(points, dots_per_inch, 72);
}

CScopedFont Ui_CreateFont(const wchar_t* face, int points, int weight, bool underline) {
  return CScopedFont(CreateFontW(-Ui_PointsToPixels(points), 0, 0, 0, weight, FALSE, underline,
                                 FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                                 CLEARTYPE_QUALITY, FF_SWISS, face));
}

CScopedFont Ui_DeriveFont(HFONT font, int weight, bool italic) {
  LOGFONTW description = {};
  GetObjectW(font, sizeof(description), &description);
  description.lfWeight = weight;
  description.lfItalic = italic;
  return CScopedFont(CreateFontIndirectW(&description));
}

void Ui_DrawText(HDC dc, std::wstring_view text, RECT rect, UINT format, COLORREF color) {
  if (text.empty()) return;
  const COLORREF previous_color = SetTextColor(dc, color);
  const int previous_mode = SetBkMode(dc, TRANSPARENT);
  DrawTextW(dc, text.data(), static_cast<int>(text.size()), &rect, format);
  SetBkMode(dc, previous_mode);
  SetTextColor(dc, previous_color);
}

SIZE Ui_MeasureText(HDC dc, std::wstring_view text, int wrap_width) {
  if (text.empty()) return {};
  RECT rect = {0, 0, wrap_width, 0};
  DrawTextW(dc, text.data(), static_cast<int>(text.size()), &rect,
            DT_CALCRECT | DT_NOPREFIX | (wrap_width > 0 ? DT_WORDBREAK : DT_SINGLELINE));
  return Rect_Size(rect);
}

void Ui_DrawChevron(HDC dc, const RECT& box, unsigned flags, COLORREF color) {
  const bool thick = flags & kDrawThick;
  const bool sideways = flags & (kDrawLeft | kDrawRight);
  const bool backwards = flags & (kDrawLeft | kDrawUp);
  const int half = (sideways ? Rect_Height(box) : Rect_Width(box)) / 2;
  for (const int shift : {0, thick ? 4 : 3}) {
    for (int across = -half; across <= half; ++across) {
      const int along = shift + (backwards ? std::abs(across) : half - std::abs(across));
      const int weight = thick ? 2 : 1;
      Ui_FillRectangle(dc,
                       sideways ? Rect_At(box.left + along, box.top + half + across, weight, 1)
                                : Rect_At(box.left + half + across, box.top + along, 1, weight),
                       color);
    }
  }
}

void Ui_DrawDragFrame(HDC dc, unsigned flags, const RECT& rect, COLORREF color) {
  constexpr int kSize = 6;
  const RECT middle = Rect_Centered(rect, {kSize, kSize});
  const auto draw = [&](DrawDirection direction, int x, int y) {
    if (!(flags & direction)) return;
    Ui_DrawChevron(dc, Rect_At(x, y, kSize, kSize), direction | (flags & kDrawThick), color);
  };
  draw(kDrawLeft, rect.left + 1, middle.top);
  draw(kDrawUp, middle.left, rect.top + 1);
  draw(kDrawRight, rect.right - kSize - 1, middle.top);
  draw(kDrawDown, middle.left, rect.bottom - kSize - 1);
}

void Ui_DrawArrowHead(HDC dc, POINT at, int size, DrawDirection direction, COLORREF color) {
  const int half = (size + 1) / 2;
  for (int along = 0; along <= half; ++along) {
    const int reach = direction & (kDrawLeft | kDrawUp) ? along : half - along;
    Ui_FillRectangle(dc,
                     direction & (kDrawLeft | kDrawRight)
                         ? Rect_At(at.x + along, at.y + half - reach, 1, 2 * reach + 1)
                         : Rect_At(at.x + half - reach, at.y + along, 2 * reach + 1, 1),
                     color);
  }
}

void Ui_DrawDropArrow(HDC dc, const RECT& rect) {
  const RECT box = Rect_Centered(rect, {4, 4});
  Ui_DrawArrowHead(dc, {box.left, box.top}, 4, kDrawDown, kColorBlack);
}

int Ui_BitsPerPixel(HDC dc) { return GetDeviceCaps(dc, BITSPIXEL) * GetDeviceCaps(dc, PLANES); }
