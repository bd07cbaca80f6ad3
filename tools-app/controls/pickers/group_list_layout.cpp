#include "tools-app/controls/pickers/group_list_layout.h"

#include <algorithm>
#include <utility>

namespace {

constexpr int kTextWidthLimit = 250;
constexpr int kTallestItem = 128;
constexpr int kItemGap = 2;
constexpr int kHeaderPadding = 12;
constexpr int kTitleLines = 2;
constexpr int kTextLines = 3;

}  // namespace

struct CGroupListLayout::Cursor {
  int x = kMargin;
  int y = 0;
  int row = 0;
  int row_height = 0;
};

SIZE CGroupListLayout::Layout(const Metrics& metrics) {
  Cursor cursor = {.y = options.top_margin};
  for (const auto& item : items) {
    item->item_rect = {};
    item->row = -1;
    if (!options.grouped) Place(*item, metrics, cursor);
  }
  for (GroupListGroup& group : groups) {
    const bool headed = options.grouped && (&group != &groups.front() || !group.caption.empty());
    const int least = group.caption.empty() ? 0 : metrics.group_font_height + kHeaderPadding;
    const int height =
        headed ? std::max(least, metrics.group_font_height / 2 + 3 * options.row_gap) : 0;
    group.header = Rect_At(0, cursor.y, metrics.client_width, height);
    if (!options.grouped) continue;
    cursor.y += height;
    for (const auto& item : items) {
      if (item->group_id == group.id) Place(*item, metrics, cursor);
    }
    const bool ends_row = !options.one_per_row && cursor.row_height != 0;
    cursor = {.y = cursor.y + cursor.row_height, .row = cursor.row + ends_row};
  }

  SIZE extent = {metrics.client_width, 0};
  for (const auto& item : items) {
    extent = {std::max(extent.cx, item->item_rect.right),
              std::max(extent.cy, item->item_rect.bottom)};
  }
  return {extent.cx, extent.cy + options.row_gap};
}

// Lays the item's parts out from the origin.
void CGroupListLayout::Shape(GroupListItem& item, const Metrics& metrics) const {
  item.icon_rect =
      item.icon ? Rect_At(kMargin, kMargin, options.icon_size, options.icon_size) : RECT{};
  const bool full_width = options.one_per_row && options.full_width_text;
  const int limit = std::max(kTextWidthLimit, full_width ? metrics.client_width - kMargin - 1 : 0);
  const int left = item.icon_rect.right + kMargin;
  const int width = limit - kMargin - left - 1 - (options.show_numbers ? kNumberWidth : 0);

  int y = kMargin;
  const auto block = [&](const std::wstring& text, bool title, int lines) {
    if (text.empty()) return RECT{};
    const int height = std::min(metrics.measure(text, title, width), lines * metrics.line_height);
    return Rect_At(left, std::exchange(y, y + height + title), width, height);
  };
  item.title_rect = block(item.title, true, kTitleLines);
  item.text_rect = block(item.text, false, kTextLines);

  const bool has_text = y != kMargin;
  const int bottom =
      std::max<int>(has_text ? y + kMargin : 0, item.icon ? item.icon_rect.bottom + kMargin : 0);
  item.item_rect = {0, 0, has_text ? limit - 1 : item.icon_rect.right,
                    std::min(bottom, kTallestItem)};
}

void CGroupListLayout::Place(GroupListItem& item, const Metrics& metrics, Cursor& cursor) const {
  Shape(item, metrics);
  if (options.one_per_row || cursor.x + item.item_rect.right >= metrics.client_width - kMargin) {
    // No row number is left out, or the arrow keys could not cross it.
    const bool ends_row = options.one_per_row || cursor.row_height != 0;
    cursor = {.y = cursor.y + options.row_gap + cursor.row_height, .row = cursor.row + ends_row};
  }
  for (RECT* rect : {&item.item_rect, &item.icon_rect, &item.title_rect, &item.text_rect}) {
    *rect = Rect_Moved(*rect, cursor.x, cursor.y);
  }
  item.row = cursor.row;
  cursor.x = item.item_rect.right + kItemGap;
  cursor.row_height = std::max(cursor.row_height, Rect_Height(item.item_rect));
}

GroupListItem* CGroupListLayout::HitTest(POINT point) const {
  for (const auto& item : items) {
    if (Rect_Contains(item->item_rect, point)) return item.get();
  }
  return nullptr;
}

std::vector<GroupListItem*> CGroupListLayout::Row(int row) const {
  std::vector<GroupListItem*> members;
  for (const auto& item : items) {
    if (row >= 0 && item->row == row) members.push_back(item.get());
  }
  return members;
}

GroupListItem* CGroupListLayout::Neighbour(const GroupListItem& from, UINT key) const {
  if (key < VK_LEFT || key > VK_DOWN || from.row < 0) return nullptr;
  const std::vector<GroupListItem*> own = Row(from.row);
  const auto place = std::ranges::find(own, &from);
  if (key == VK_LEFT && place != own.begin()) return place[-1];
  if (key == VK_RIGHT && place + 1 != own.end()) return place[1];

  const std::vector<GroupListItem*> other =
      Row(from.row + (key == VK_LEFT || key == VK_UP ? -1 : 1));
  if (other.empty()) return nullptr;
  if (key == VK_LEFT) return other.back();
  const int centre = (from.item_rect.left + from.item_rect.right) / 2;
  for (GroupListItem* item : other) {
    if (key != VK_RIGHT && Rect_Contains(item->item_rect, {centre, item->item_rect.top}))
      return item;
  }
  return other.front();
}
