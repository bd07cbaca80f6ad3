#include "tools-app/controls/info_pane/pane_tab_layout.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "ui/geometry.h"

namespace {

// The narrowest tab that still shows some text.
constexpr int kLeastTabWidth =
    CPaneTabLayout::kLeastTextWidth + 2 * CPaneTabLayout::kItemInset + CPaneTabLayout::kTextInset;

int TabWidth(int text_width) {
  const int text = text_width > 0 ? 2 * CPaneTabLayout::kTextInset + text_width : 0;
  return 2 * CPaneTabLayout::kItemInset + text;
}

}  // namespace

void CPaneTabLayout::Lay(const RECT& client, DWORD style, std::span<const int> widths,
                         int selected) {
  const bool bottom = style & kPaneTabBottom;
  RECT area = client;
  if (!bottom) area = {area.left + 2, area.top, area.right - 2, area.bottom};
  close_button = left_button = right_button = {};
  if ((style & kPaneTabCloseButton) && Rect_Width(area) >= kButtonSize) {
    const int right = area.right - (bottom ? 3 : 2);
    const int top = area.top + (bottom ? 0 : 1);
    const int height = Rect_Height(area) - (bottom ? 0 : 3);
    close_button =
        Rect_At(right - kButtonSize, top + (height - kButtonSize) / 2, kButtonSize, kButtonSize);
    area.right = close_button.left;
  }
  scrolls = style & kPaneTabScrolls;
  if (scrolls && Rect_Width(area) >= kButtonSize) {
    const int x = IsRectEmpty(&close_button) ? area.right - 2 - (bottom ? 1 : 0) : area.right;
    const int y = (area.top + area.bottom + (bottom ? 1 : 0) - 16) / 2;
    right_button = {x - kButtonSize, y, x, y + kButtonSize};
    left_button = {x - 2 * kButtonSize, y, x - kButtonSize, y + kButtonSize};
    area.right = left_button.left;
  }
  tab_area = area;
  LayNatural(client, widths);
  if (scrolls) {
    KeepRowAtRightEdge();
    UpdateScrollState();
  } else {
    offset = 0;
    can_scroll_left = can_scroll_right = false;
    Compress(widths, selected);
  }
}

void CPaneTabLayout::LayNatural(const RECT& client, std::span<const int> widths) {
  tabs.clear();
  int x = kMargin;
  for (const int width : widths) {
    tabs.push_back({x, client.top, x + TabWidth(width), client.bottom});
    x = tabs.back().right;
  }
}

void CPaneTabLayout::Compress(std::span<const int> widths, int selected) {
  const int count = static_cast<int>(tabs.size());
  const int room = Rect_Width(tab_area) - 2 * kMargin;
  if (count == 0 || Rect_Width(tab_area) >= tabs.back().right + kMargin) return;
  std::vector<int> sized(count, std::max(0, room) / count);
  if (selected >= 0 && selected < count && count > 1) {
    const int kept = TabWidth(widths[selected]);
    const int share = room - kept;
    if (share > kLeastTabWidth * (count - 1)) {
      int others = 0;
      int narrowest = INT_MAX;
      for (int i = 0; i < count; ++i) {
        if (i == selected) continue;
        others += TabWidth(widths[i]);
        narrowest = std::min(narrowest, TabWidth(widths[i]));
      }
      const bool even = narrowest * share / others < kLeastTabWidth;
      for (int i = 0; i < count; ++i) {
        sized[i] = i == selected ? kept
                   : even        ? share / (count - 1)
                          : static_cast<int>(std::lround(static_cast<double>(TabWidth(widths[i])) *
                                                         share / others));
      }
    }
  }
  int x = kMargin;
  for (int i = 0; i < count; ++i) {
    tabs[i].left = x;
    tabs[i].right = x += sized[i];
  }
}

// A row scrolled past its end is pulled back until its last tab meets the right edge.
void CPaneTabLayout::KeepRowAtRightEdge() {
  const int end = tabs.empty() ? kMargin : tabs.back().right;
  if (end + kMargin + offset < tab_area.right) offset = tab_area.right - end - kMargin;
}

void CPaneTabLayout::UpdateScrollState() {
  can_scroll_left = offset < 0;
  if (!can_scroll_left) offset = 0;
  can_scroll_right = !tabs.empty() && tabs.back().right + offset > tab_area.right;
}

void CPaneTabLayout::ScrollIntoView(int index) {
  if (!scrolls || index < 0 || index >= static_cast<int>(tabs.size())) return;
  const RECT tab = ShiftedTab(index);
  if (tab.left < tab_area.left) {
    offset += tab_area.left - tab.left + kRoomBesideSelection;
  } else if (tab.right > tab_area.right) {
    offset -= tab.right - tab_area.right + kRoomBesideSelection;
  }
}

bool CPaneTabLayout::Scroll(PaneTabPart button, int step) {
  const bool left = button == PaneTabPart::kScrollLeft;
  if (!(left ? can_scroll_left : can_scroll_right)) return false;
  offset += left ? step : -step;
  KeepRowAtRightEdge();
  UpdateScrollState();
  return true;
}

RECT CPaneTabLayout::ShiftedTab(int index) const { return Rect_Moved(tabs[index], offset, 0); }

RECT CPaneTabLayout::ToolRect(int index) const {
  RECT cut = {};
  const RECT shifted = ShiftedTab(index);
  IntersectRect(&cut, &shifted, &tab_area);
  return cut;
}

RECT CPaneTabLayout::ButtonRect(PaneTabPart button) const {
  switch (button) {
    case PaneTabPart::kClose:
      return close_button;
    case PaneTabPart::kScrollRight:
      return right_button;
    case PaneTabPart::kScrollLeft:
      return left_button;
    default:
      return {};
  }
}

PaneTabHit CPaneTabLayout::HitTest(POINT point) const {
  if (Rect_Contains(tab_area, point)) {
    for (int i = 0; i < static_cast<int>(tabs.size()); ++i) {
      if (Rect_Contains(ShiftedTab(i), point)) return {i, PaneTabPart::kTabs};
    }
    return {-1, PaneTabPart::kTabs};
  }
  for (const PaneTabPart button :
       {PaneTabPart::kClose, PaneTabPart::kScrollRight, PaneTabPart::kScrollLeft}) {
    if (Rect_Contains(ButtonRect(button), point)) return {-1, button};
  }
  return {};
}
