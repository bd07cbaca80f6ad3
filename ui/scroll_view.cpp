#include "ui/scroll_view.h"

#include <algorithm>

namespace {

constexpr int kWheelLines = 3;

void SetBar(HWND window, int bar, int content, int page, int position) {
  const SCROLLINFO info = {sizeof(info),
                           SIF_RANGE | SIF_PAGE | SIF_POS,
                           0,
                           std::max(content - 1, 0),
                           static_cast<UINT>(std::max(page, 1)),
                           position};
  SetScrollInfo(window, bar, &info, TRUE);
}

}  // namespace

void CScrollView::SetScrollSize(SIZE content) {
  content_ = content;
  UpdateBars();
  Invalidate();
}

// Showing one bar changes the room for the other, so the client size is read for each.
void CScrollView::UpdateBars() {
  SetBar(window_, SB_HORZ, content_.cx, ClientRect().right, offset_.x);
  SetBar(window_, SB_VERT, content_.cy, ClientRect().bottom, offset_.y);
  ScrollTo(offset_);
}

void CScrollView::ScrollTo(POINT offset) {
  const RECT client = ClientRect();
  offset.x = std::clamp(offset.x, 0L, std::max(0L, content_.cx - client.right));
  offset.y = std::clamp(offset.y, 0L, std::max(0L, content_.cy - client.bottom));
  if (offset.x == offset_.x && offset.y == offset_.y) return;
  offset_ = offset;
  if (Style() & WS_HSCROLL) SetScrollPos(window_, SB_HORZ, offset.x, TRUE);
  if (Style() & WS_VSCROLL) SetScrollPos(window_, SB_VERT, offset.y, TRUE);
  Invalidate();
  OnScrolled();
}

void CScrollView::ScrollIntoView(const RECT& rect) {
  ScrollTo(Rect_OffsetToShow(offset_, Rect_Size(ClientRect()), content_, rect));
}

int Ui_RequestedScrollPosition(HWND window, int bar, int request, int line) {
  // The message carries only 16 bits of the thumb's position.
  SCROLLINFO info = {sizeof(info), SIF_ALL};
  GetScrollInfo(window, bar, &info);
  const int page = static_cast<int>(info.nPage);
  switch (request) {
    case SB_LINEUP:
      return info.nPos - line;
    case SB_LINEDOWN:
      return info.nPos + line;
    case SB_PAGEUP:
      return info.nPos - page;
    case SB_PAGEDOWN:
      return info.nPos + page;
    case SB_TOP:
      return 0;
    case SB_BOTTOM:
      return info.nMax;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
      return info.nTrackPos;
    default:
      return info.nPos;
  }
}

int CScrollView::Requested(int bar, int request) const {
  return Ui_RequestedScrollPosition(window_, bar, request, bar == SB_HORZ ? line_.cx : line_.cy);
}

MessageResult CScrollView::OnMessage(const WindowMessage& message) {
  switch (message.id) {
    case WM_HSCROLL:
      ScrollTo({Requested(SB_HORZ, LOWORD(message.wparam)), offset_.y});
      return 0;
    case WM_VSCROLL:
      ScrollTo({offset_.x, Requested(SB_VERT, LOWORD(message.wparam))});
      return 0;
    case WM_MOUSEWHEEL:
      ScrollBy(
          0, -MulDiv(GET_WHEEL_DELTA_WPARAM(message.wparam), kWheelLines * line_.cy, WHEEL_DELTA));
      return 0;
    case WM_SIZE:
      CControl::OnMessage(message);
      UpdateBars();
      return 0;
  }
  return CControl::OnMessage(message);
}
