#pragma once

#include <vector>

#include "ui/geometry.h"

enum class ThumbnailPart {
  kNone,
  kMarker,
  kHeader,  // the icon or the caption
  kGrid,
  kScrollTrack,
  kScrollUp,
  kScrollDown,
  kScrollThumb,
};

struct ThumbnailHit {
  bool IsOnScrollBar() const { return part >= ThumbnailPart::kScrollTrack; }

  int group = -1;
  int page = -1;
  ThumbnailPart part = ThumbnailPart::kNone;
  // Only while dragging: behind the group's last page, or below the last group.
  bool after = false;
};

// Where the documents of a thumbnail list and their pages lie, in content coordinates. A document
// is a group: a header and, when expanded, a grid of which up to four rows show.
class CThumbnailLayout {
 public:
  static constexpr int kIconSize = 48;
  static constexpr int kMarkerSize = 16;
  static constexpr int kMargin = 6;
  static constexpr int kHeaderHeight = kIconSize + 2;
  static constexpr int kGroupGap = 5;
  static constexpr int kBarSize = 15;

  struct Group {
    int pages = 0;
    bool expanded = false;
    int first_row = 0;
    int top = 0;  // the layout's own
  };

  void SetMetrics(int width, int text_height);
  void SetGroups(std::vector<Group> groups);
  void SetExpanded(int group, bool expanded);

  int Count() const { return static_cast<int>(groups_.size()); }
  const Group& operator[](int group) const { return groups_[group]; }
  SIZE Extent() const { return {width_, height_}; }
  int TextHeight() const { return text_height_; }
  SIZE CellSize() const { return {text_height_ + kIconSize, text_height_ + kIconSize + 1}; }
  int Columns() const;

  RECT GroupRect(int group) const;
  RECT MarkerRect(int group) const;
  RECT HeaderRect(int group) const;
  RECT GridRect(int group) const;
  RECT BarRect(int group) const;
  RECT ThumbRect(int group) const;
  // Outside the grid for a page that is scrolled out of it.
  RECT GetCellRect(int group, int page) const;
  int FirstShownPage(int group) const { return groups_[group].first_row * Columns(); }
  int EndOfShownPages(int group) const;

  // -1 in the margins.
  int FindGroupAt(int y) const;
  ThumbnailHit HitTest(POINT point, bool dragging = false) const;
  // The shown pages that have a corner or their centre in the band.
  std::vector<int> PagesInBand(int group, const RECT& band) const;

  // These return whether the grid moved.
  bool ScrollGroupTo(int group, int row);
  bool ScrollGroupRows(int group, int rows);
  bool EnsurePageVisible(int group, int page);
  int RowFromThumbPosition(int group, int thumb_top) const;

 private:
  void UpdatePositions();
  int Rows(int group) const;
  int ShownRows(int group) const;
  int GridHeight(int group) const;
  int PageAt(int group, POINT point) const;
  ThumbnailPart BarPartAt(int group, POINT point) const;

  std::vector<Group> groups_;
  int width_ = 0;
  int height_ = 0;
  int text_height_ = 0;
};
