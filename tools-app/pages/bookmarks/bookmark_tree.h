#pragma once

#include "tools-app/pages/bookmarks/bookmark_row_painter.h"
#include "ui/common_controls.h"
#include "ui/scroll_view.h"

// The codes of the tree's UiNotify records.
enum BookmarkTreeCode : int {
  kBookmarkTreeChanged = -2151,  // the selection or the rows
  kBookmarkTreeKey = -2155,      // first = the virtual key
  kBookmarkTreeMoved = -2157,    // bookmarks were dragged to another place
};

// Shows an outline, and lets the user select, fold and drag its bookmarks.
class CBookmarkTree : public CScrollView {
 public:
  void SetItems(CItemArray* bookmarks);
  // Call Refresh after changing the outline or a bookmark.
  CBookmarkOutline& Outline() { return outline_; }
  void Refresh(bool show_selection = false);
  // Keeps the selection conspicuous while a dialog has the focus.
  void SetFindHighlight(bool on);

 protected:
  MessageResult OnMessage(const WindowMessage& message) override;
  void OnTimer(UINT_PTR id) override;
  void OnPaint(CCanvas& canvas, const RECT& client) override;

 private:
  CBookmarkRowPainter::RowRects RectsOf(int row) { return painter_.RectsOf(outline_.Rows()[row]); }
  // -1 beside the rows.
  int HitTest(POINT content);
  void EnsureVisible(int row, int margin = 0);
  void ClickRow(int row);
  void ToggleRow(int row);
  void OnKeyDown(WPARAM key);
  void OnArrowKey(WPARAM key, const CBookmarkItem& first, const CBookmarkItem& last);
  void OnButtonDown(POINT client);
  void OnButtonUp(POINT client);
  void OnMouseMove(POINT client);

  // In bookmark_tree_drag.cpp.
  void BeginDrag();
  CScopedImageList CreateDragImage();
  void DragOver(POINT client);
  void EndDrag();
  void DrawDropMark(HDC dc);

  CBookmarkOutline outline_;
  CBookmarkRowPainter painter_;
  bool find_highlight_ = false;
  // Where a press that may become a drag began.
  std::optional<POINT> press_;
  // Exists while dragging.
  CScopedImageList drag_image_;
  BookmarkDropTarget drop_target_;
};
