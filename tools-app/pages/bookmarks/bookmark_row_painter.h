#pragma once

#include <array>
#include <map>

#include "tools-app/pages/bookmarks/bookmark_outline.h"
#include "ui/draw/drawing.h"

// The geometry and the look of the bookmark tree's rows, in the coordinates of its content.
class CBookmarkRowPainter {
 public:
  static constexpr int kMargin = 6;

  // What lies behind a selected title.
  enum class Plate { kNone, kUnfocused, kFocused, kFound };

  struct RowRects {
    RECT whole;
    RECT box;
    RECT icon;
    RECT text;
  };

  CBookmarkRowPainter();

  int RowHeight() const { return row_height_; }
  int RowTop(int row) const { return kMargin + row * row_height_; }
  // Negative above the first row.
  int RowAt(int y) const { return y < kMargin ? -1 : (y - kMargin) / row_height_; }
  RowRects RectsOf(const CBookmarkOutline::Row& row);
  void ForgetWidths() { widths_.clear(); }

  void DrawRow(HDC dc, const CBookmarkOutline::Row& row, Plate plate);

 private:
  HFONT FontOf(const CBookmarkItem& bookmark) const {
    return fonts_[bookmark.style % fonts_.size()].Get();
  }
  int TitleWidth(const CBookmarkItem& bookmark);

  std::array<CScopedFont, 4> fonts_;  // by style
  int row_height_;
  std::map<std::pair<HFONT, WString>, int> widths_;
};
