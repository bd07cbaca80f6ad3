#include "tools-app/shell/frame/frame_placement.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr SIZE kFirstSize = {830, 596};
constexpr LONG kSmallestSide = 256;

void KeepWithin(LONG& from, LONG& to, LONG start, LONG end) {
  const int64_t length = static_cast<int64_t>(to) - from;
  // A frame that stood on a screen which has gone comes back into view.
  from = from >= end ? start : std::max(from, start);
  to = from + std::max<int64_t>(std::min<int64_t>(length, end - from), kSmallestSide);
}

}  // namespace

RECT App_PlaceFrame(ByteSpan stored_bounds, const RECT& desktop) {
  RECT bounds = Rect_Centered(desktop, kFirstSize);
  if (stored_bounds.size() >= sizeof(bounds)) {
    std::memcpy(&bounds, stored_bounds.data(), sizeof(bounds));
  }
  KeepWithin(bounds.left, bounds.right, desktop.left, desktop.right);
  KeepWithin(bounds.top, bounds.bottom, desktop.top, desktop.bottom);
  return bounds;
}
