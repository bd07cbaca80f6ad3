#pragma once

#include "base/win/windows.h"

constexpr int Rect_Width(const RECT& rect) { return rect.right - rect.left; }
constexpr int Rect_Height(const RECT& rect) { return rect.bottom - rect.top; }
constexpr SIZE Rect_Size(const RECT& rect) { return {Rect_Width(rect), Rect_Height(rect)}; }
constexpr bool Rect_IsEmpty(const RECT& rect) {
  return rect.right <= rect.left || rect.bottom <= rect.top;
}
constexpr bool Rect_Contains(const RECT& rect, POINT point) {
  return point.x >= rect.left && point.x < rect.right && point.y >= rect.top &&
         point.y < rect.bottom;
}

constexpr RECT Rect_At(int x, int y, int width, int height) {
  return {x, y, x + width, y + height};
}
constexpr RECT Rect_Moved(const RECT& rect, int dx, int dy) {
  return {rect.left + dx, rect.top + dy, rect.right + dx, rect.bottom + dy};
}
// Negative distances grow the rectangle.
constexpr RECT Rect_Inset(const RECT& rect, int dx, int dy) {
  return {rect.left + dx, rect.top + dy, rect.right - dx, rect.bottom - dy};
}
constexpr RECT Rect_Centered(const RECT& area, SIZE size) {
  return Rect_At(area.left + (Rect_Width(area) - size.cx) / 2,
                 area.top + (Rect_Height(area) - size.cy) / 2, size.cx, size.cy);
}

// The scroll offset nearest to `offset` at which a view of `view` pixels onto `content` shows
// `target`, all of it when it fits and else its start. The offset stays within the content.
POINT Rect_OffsetToShow(POINT offset, SIZE view, SIZE content, const RECT& target);
