#include "tools-app/pages/bookmarks/bookmark_tree.h"

#include <cmath>

namespace {

constexpr int kDragDistance = 7;
constexpr int kBoxTolerance = 3;

bool IsHeld(int key) { return GetKeyState(key) < 0; }

}  // namespace

void CBookmarkTree::SetItems(CItemArray* bookmarks) {
  EndDrag();
  outline_.SetItems(bookmarks);
  painter_.ForgetWidths();
  if (!Handle()) return;
  ScrollTo({});
  Refresh();
}

void CBookmarkTree::Refresh(bool show_selection) {
  LONG width = 0;
  for (int row = 0; row < outline_.RowCount(); ++row)
    width = std::max(width, RectsOf(row).whole.right);
  SetScrollLine({painter_.RowHeight(), painter_.RowHeight()});
  SetScrollSize({width, painter_.RowTop(outline_.RowCount()) + CBookmarkRowPainter::kMargin});
  if (const auto selection = outline_.Selection(); show_selection && !selection.empty()) {
    EnsureVisible(selection.front()->order);
  }
  Invalidate();
  Notify(kBookmarkTreeChanged, NotifyPhase::kAfter);
}

void CBookmarkTree::SetFindHighlight(bool on) {
  find_highlight_ = on;
  Invalidate();
}

MessageResult CBookmarkTree::OnMessage(const WindowMessage& message) {
  switch (message.id) {
    case WM_GETDLGCODE:
      return DLGC_WANTARROWS | (message.wparam == VK_RETURN || drag_image_ ? DLGC_WANTALLKEYS : 0);
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      Invalidate();
      break;
    case WM_KEYDOWN:
      OnKeyDown(message.wparam);
      return 0;
    case WM_LBUTTONDOWN:
      OnButtonDown(message.Point());
      return 0;
    case WM_LBUTTONDBLCLK:
      ToggleRow(HitTest(ToContent(message.Point())));
      return 0;
    case WM_LBUTTONUP:
      OnButtonUp(message.Point());
      return 0;
    case WM_MOUSEMOVE:
      if (!(message.wparam & MK_LBUTTON)) press_.reset();
      OnMouseMove(message.Point());
      return 0;
    case WM_CAPTURECHANGED:
    case WM_RBUTTONDOWN:
    case WM_SYSKEYDOWN:
      EndDrag();
      break;
  }
  return CScrollView::OnMessage(message);
}

void CBookmarkTree::OnPaint(CCanvas& canvas, const RECT& client) {
  using Plate = CBookmarkRowPainter::Plate;
  Ui_FillRectangle(canvas, client, GetSysColor(COLOR_WINDOW));
  const CScopedDcState state(canvas);
  const POINT offset = ScrollOffset();
  SetWindowOrgEx(canvas, offset.x, offset.y, nullptr);
  const Plate plate = find_highlight_ ? Plate::kFound
                      : HasFocus()    ? Plate::kFocused
                                      : Plate::kUnfocused;
  const int last = std::min(painter_.RowAt(offset.y + client.bottom), outline_.RowCount() - 1);
  for (int row = std::max(painter_.RowAt(offset.y), 0); row <= last; ++row) {
    painter_.DrawRow(canvas, outline_.Rows()[row], plate);
  }
  DrawDropMark(canvas);
}

int CBookmarkTree::HitTest(POINT content) {
  const int row = painter_.RowAt(content.y);
  if (!outline_.HasRow(row)) return -1;
  const RECT whole = RectsOf(row).whole;
  return content.x >= whole.left - kBoxTolerance && content.x < whole.right ? row : -1;
}

void CBookmarkTree::EnsureVisible(int row, int margin) {
  if (!outline_.HasRow(row)) return;
  const auto rects = RectsOf(row);
  if (row == 0 || row == outline_.RowCount() - 1) margin += CBookmarkRowPainter::kMargin;
  ScrollIntoView({rects.whole.left - CBookmarkRowPainter::kMargin, rects.whole.top - margin,
                  rects.text.left, rects.whole.bottom + margin});
}

void CBookmarkTree::ClickRow(int row) {
  if (!outline_.HasRow(row)) return;
  outline_.ClickRow(row, IsHeld(VK_CONTROL), IsHeld(VK_SHIFT));
  EnsureVisible(row);
  Invalidate();
  Notify(kBookmarkTreeChanged, NotifyPhase::kAfter);
}

void CBookmarkTree::ToggleRow(int row) {
  if (!outline_.HasRow(row)) return;
  outline_.SetExpanded(row, !outline_.Rows()[row].bookmark->HasState(kStateExpanded));
  Refresh();
}

void CBookmarkTree::OnKeyDown(WPARAM key) {
  if (drag_image_) {
    if (key == VK_ESCAPE) EndDrag();
    return;
  }
  const auto selection = outline_.Selection();
  const int line = painter_.RowHeight();
  // Home, End, Up and Down choose a row when none is chosen, or a keyboard user could never reach
  // the bookmarks that Enter edits and Delete removes.
  if (key == VK_HOME || key == VK_END) {
    ClickRow(key == VK_HOME ? 0 : outline_.RowCount() - 1);
  } else if (selection.empty() && (key == VK_UP || key == VK_DOWN)) {
    ClickRow(0);
  } else if (selection.empty()) {
    ScrollBy(line * ((key == VK_RIGHT) - (key == VK_LEFT)), 0);
  } else {
    OnArrowKey(key, *selection.front(), *selection.back());
  }
  Notify(kBookmarkTreeKey, NotifyPhase::kAfter, static_cast<intptr_t>(key));
}

void CBookmarkTree::OnArrowKey(WPARAM key, const CBookmarkItem& first, const CBookmarkItem& last) {
  if (key == VK_UP) ClickRow(first.order - 1);
  if (key == VK_DOWN) ClickRow(last.order + 1);
  if (key == VK_LEFT && first.GetChildCount() != 0 && first.HasState(kStateExpanded)) {
    ToggleRow(first.order);
  } else if (key == VK_LEFT && first.GetParentBookmark()) {
    ClickRow(first.GetParentBookmark()->order);
  } else if (key == VK_RIGHT && last.GetChildCount() != 0) {
    last.HasState(kStateExpanded) ? ClickRow(last.order + 1) : ToggleRow(last.order);
  }
}

void CBookmarkTree::OnButtonDown(POINT client) {
  Focus();
  EndDrag();
  const POINT content = ToContent(client);
  const int row = HitTest(content);
  if (row < 0) return;
  const CBookmarkItem& bookmark = *outline_.Rows()[row].bookmark;
  if (bookmark.GetChildCount() != 0 &&
      Rect_Contains(Rect_Inset(RectsOf(row).box, -kBoxTolerance, -kBoxTolerance), content)) {
    return ToggleRow(row);
  }
  // A selected bookmark is clicked on release, since the whole selection may be dragged first.
  if (!bookmark.HasState(kStateSelected)) {
    ClickRow(row);
    if (IsHeld(VK_CONTROL) || IsHeld(VK_SHIFT)) return;
  }
  press_ = client;
}

void CBookmarkTree::OnButtonUp(POINT client) {
  const bool clicked = press_ && !drag_image_;
  const BookmarkDropTarget target = drop_target_;
  EndDrag();
  if (clicked) return ClickRow(HitTest(ToContent(client)));
  if (!outline_.CanDrop(target)) return;
  outline_.Drop(target);
  Refresh(true);
  Notify(kBookmarkTreeMoved, NotifyPhase::kAfter);
}

void CBookmarkTree::OnMouseMove(POINT client) {
  if (press_ && !drag_image_ &&
      std::hypot(client.x - press_->x, client.y - press_->y) > kDragDistance) {
    BeginDrag();
  }
  if (drag_image_) DragOver(client);
}
