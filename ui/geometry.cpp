#include "ui/geometry.h"

#include <algorithm>

namespace {

// One axis: the least move that brings [low, high) into [offset, offset + view).
LONG AxisOffset(LONG offset, LONG view, LONG content, LONG low, LONG high) {
  if (high - low > view || low < offset) {
    offset = low;
  } else if (high > offset + view) {
    offset = high - view;
  }
  return std::clamp(offset, 0L, std::max(0L, content - view));
}

}  // namespace

POINT Rect_OffsetToShow(POINT offset, SIZE view, SIZE content, const RECT& target) {
  return {AxisOffset(offset.x, view.cx, content.cx, target.left, target.right),
          AxisOffset(offset.y, view.cy, content.cy, target.top, target.bottom)};
}
