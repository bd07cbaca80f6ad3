#include "ui/resizer.h"

#include <algorithm>

namespace {

// One axis of a control; `flags` holds the X flags for either axis.
void PlaceAxis(LONG& from, LONG& to, unsigned flags, int growth, int extent) {
  if (flags & kCenterX) {
    const int length = to - from;
    from = (extent + growth - length) / 2;
    to = from + length;
    return;
  }
  if (flags & kMoveX) from += growth;
  if (flags & (kMoveX | kSizeX)) to += growth;
}

void ShareAxis(LONG& from, LONG& to, unsigned flags, int growth, int start, int length) {
  if (!(flags & (kMoveX | kSizeX)) || length <= 0) return;
  const auto scaled = [&](int edge) {
    return start + MulDiv(edge - start, length + growth, length);
  };
  to = flags & kSizeX ? scaled(to) : scaled(from) + to - from;
  from = scaled(from);
}

}  // namespace

void CResizer::Init(CWindowRef dialog, std::span<const ResizeRule> rules) {
  dialog_ = dialog;
  client_ = Rect_Size(dialog.ClientRect());
  minimum_ = Rect_Size(dialog.ScreenRect());
  entries_.clear();
  for (const ResizeRule& rule : rules) entries_.push_back({rule, dialog.Item(rule.id).Bounds()});
}

RECT CResizer::Place(const Entry& entry, SIZE growth) const {
  RECT rect = entry.bounds;
  const unsigned x_flags = entry.rule.flags;
  const unsigned y_flags = entry.rule.flags >> 1;
  if (!entry.rule.group) {
    PlaceAxis(rect.left, rect.right, x_flags, growth.cx, client_.cx);
    PlaceAxis(rect.top, rect.bottom, y_flags, growth.cy, client_.cy);
    return rect;
  }
  RECT block = rect;
  for (const Entry& other : entries_) {
    if (other.rule.group == entry.rule.group) UnionRect(&block, &block, &other.bounds);
  }
  ShareAxis(rect.left, rect.right, x_flags, growth.cx, block.left, Rect_Width(block));
  ShareAxis(rect.top, rect.bottom, y_flags, growth.cy, block.top, Rect_Height(block));
  return rect;
}

void CResizer::Layout() const {
  if (entries_.empty()) return;
  const SIZE size = Rect_Size(dialog_.ClientRect());
  const SIZE growth = {std::max(0L, size.cx - client_.cx), std::max(0L, size.cy - client_.cy)};
  for (const Entry& entry : entries_) dialog_.Item(entry.rule.id).SetBounds(Place(entry, growth));
  RedrawWindow(dialog_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}
