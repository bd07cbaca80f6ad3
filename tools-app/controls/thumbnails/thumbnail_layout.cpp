#include "tools-app/controls/thumbnails/thumbnail_layout.h"

#include <algorithm>
#include <utility>

namespace {

constexpr int kLeastWidth = 128;
constexpr int kMostShownRows = 4;
constexpr int kHeaderLeft = CThumbnailLayout::kMargin + CThumbnailLayout::kMarkerSize + 8;
constexpr int kGridLeft = kHeaderLeft + CThumbnailLayout::kIconSize / 3;
constexpr int kFirstCellInset = 2;
constexpr int kCellGap = 1;
constexpr int kRowGap = 4;
constexpr int kShortestThumb = 8;

}  // namespace

void CThumbnailLayout::SetMetrics(int width, int text_height) {
  const int old_columns = Columns();
  width_ = std::max(width, kLeastWidth);
  text_height_ = text_height;
  for (Group& group : groups_) group.first_row = group.first_row * old_columns / Columns();
  UpdatePositions();
}

void CThumbnailLayout::SetGroups(std::vector<Group> groups) {
  groups_ = std::move(groups);
  UpdatePositions();
}

void CThumbnailLayout::SetExpanded(int group, bool expanded) {
  groups_[group].expanded = expanded;
  UpdatePositions();
}

void CThumbnailLayout::UpdatePositions() {
  int y = kMargin;
  for (int group = 0; group < Count(); ++group) {
    groups_[group].top = y;
    y = GroupRect(group).bottom;
    ScrollGroupRows(group, 0);
  }
  height_ = y + kMargin;
}

int CThumbnailLayout::Columns() const {
  return std::max<int>(1, (width_ - kBarSize - kGridLeft) / (CellSize().cx + kCellGap));
}

int CThumbnailLayout::Rows(int group) const {
  return (groups_[group].pages + Columns() - 1) / Columns();
}

int CThumbnailLayout::ShownRows(int group) const { return std::min(Rows(group), kMostShownRows); }

int CThumbnailLayout::GridHeight(int group) const {
  return groups_[group].expanded ? kRowGap + ShownRows(group) * (CellSize().cy + kRowGap) : 0;
}

int CThumbnailLayout::EndOfShownPages(int group) const {
  const int shown = groups_[group].expanded ? ShownRows(group) * Columns() : 0;
  return std::min(FirstShownPage(group) + shown, groups_[group].pages);
}

RECT CThumbnailLayout::GroupRect(int group) const {
  return Rect_At(0, groups_[group].top, width_, kHeaderHeight + GridHeight(group) + kGroupGap);
}

RECT CThumbnailLayout::MarkerRect(int group) const {
  return Rect_At(kMargin, groups_[group].top + (kHeaderHeight - kMarkerSize) / 2, kMarkerSize,
                 kMarkerSize);
}

RECT CThumbnailLayout::HeaderRect(int group) const {
  return Rect_At(kHeaderLeft, groups_[group].top, width_ - kHeaderLeft, kHeaderHeight);
}

RECT CThumbnailLayout::GridRect(int group) const {
  return Rect_At(kGridLeft, groups_[group].top + kHeaderHeight - 1, width_ - kBarSize - kGridLeft,
                 GridHeight(group));
}

RECT CThumbnailLayout::BarRect(int group) const {
  const RECT grid = GridRect(group);
  return {grid.right, grid.top, width_, grid.bottom};
}

RECT CThumbnailLayout::ThumbRect(int group) const {
  const RECT track = Rect_Inset(BarRect(group), 0, kBarSize);
  const int length =
      std::max(kShortestThumb, MulDiv(Rect_Height(track), ShownRows(group), Rows(group)));
  const int hidden = std::max(1, Rows(group) - ShownRows(group));
  const int offset = MulDiv(Rect_Height(track) - length, groups_[group].first_row, hidden);
  return Rect_At(track.left, track.top + offset, kBarSize, length);
}

int CThumbnailLayout::RowFromThumbPosition(int group, int thumb_top) const {
  const RECT track = Rect_Inset(BarRect(group), 0, kBarSize);
  const int travel = std::max(1, Rect_Height(track) - Rect_Height(ThumbRect(group)));
  return MulDiv(thumb_top - track.top, Rows(group) - ShownRows(group), travel);
}

RECT CThumbnailLayout::GetCellRect(int group, int page) const {
  const SIZE cell = CellSize();
  const int row = page / Columns() - groups_[group].first_row;
  return Rect_At(kGridLeft + kFirstCellInset + page % Columns() * (cell.cx + kCellGap),
                 GridRect(group).top + kRowGap + row * (cell.cy + kRowGap), cell.cx, cell.cy);
}

int CThumbnailLayout::FindGroupAt(int y) const {
  if (y > height_ - kMargin) return -1;
  return static_cast<int>(std::ranges::upper_bound(groups_, y, {}, &Group::top) - groups_.begin()) -
         1;
}

int CThumbnailLayout::PageAt(int group, POINT point) const {
  for (int page = FirstShownPage(group); page < EndOfShownPages(group); ++page) {
    if (Rect_Contains(GetCellRect(group, page), point)) return page;
  }
  return -1;
}

ThumbnailPart CThumbnailLayout::BarPartAt(int group, POINT point) const {
  const RECT bar = BarRect(group);
  if (point.y < bar.top + kBarSize) return ThumbnailPart::kScrollUp;
  if (point.y >= bar.bottom - kBarSize) return ThumbnailPart::kScrollDown;
  return Rect_Contains(ThumbRect(group), point) ? ThumbnailPart::kScrollThumb
                                                : ThumbnailPart::kScrollTrack;
}

ThumbnailHit CThumbnailLayout::HitTest(POINT point, bool dragging) const {
  if (dragging && Count() != 0 && point.y > height_ - kMargin) {
    return {Count() - 1, -1, ThumbnailPart::kHeader, true};
  }
  const int group = FindGroupAt(point.y);
  if (group < 0) return {};
  if (Rect_Contains(MarkerRect(group), point)) return {group, -1, ThumbnailPart::kMarker};
  if (Rect_Contains(HeaderRect(group), point)) return {group, -1, ThumbnailPart::kHeader};
  if (Rect_Contains(BarRect(group), point)) return {group, -1, BarPartAt(group, point)};
  if (!Rect_Contains(GridRect(group), point)) return {group};

  const int last = groups_[group].pages - 1;
  const RECT cell = GetCellRect(group, last);
  // A full last row leaves no room behind it, so the last page's right half counts too.
  const bool behind = dragging && point.x >= (cell.left + cell.right) / 2 && point.y >= cell.top;
  return {group, behind ? last : PageAt(group, point), ThumbnailPart::kGrid, behind};
}

std::vector<int> CThumbnailLayout::PagesInBand(int group, const RECT& band) const {
  std::vector<int> pages;
  for (int page = FirstShownPage(group); page < EndOfShownPages(group); ++page) {
    const RECT cell = GetCellRect(group, page);
    const POINT probes[] = {{cell.left, cell.top},
                            {cell.right - 1, cell.top},
                            {cell.left, cell.bottom - 1},
                            {cell.right - 1, cell.bottom - 1},
                            {(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2}};
    if (std::ranges::any_of(probes, [&](POINT probe) { return Rect_Contains(band, probe); }))
      pages.push_back(page);
  }
  return pages;
}

bool CThumbnailLayout::ScrollGroupTo(int group, int row) {
  row = std::clamp(row, 0, Rows(group) - ShownRows(group));
  return std::exchange(groups_[group].first_row, row) != row;
}

bool CThumbnailLayout::ScrollGroupRows(int group, int rows) {
  return ScrollGroupTo(group, groups_[group].first_row + rows);
}

bool CThumbnailLayout::EnsurePageVisible(int group, int page) {
  const int row = page / Columns();
  return ScrollGroupTo(group,
                       std::clamp(groups_[group].first_row, row - ShownRows(group) + 1, row));
}
