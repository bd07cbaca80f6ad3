#include "ui/viewport.h"

#include <algorithm>

void CViewport::OnCreate() { ModifyExStyle(0, WS_EX_CONTROLPARENT); }

void CViewport::SetChild(CWindowRef child) {
  if (child == child_) return Layout();
  child_ = child;
  if (child_ && child_.Parent() != *this) SetParent(child_, window_);
  ScrollTo({});
  Layout();
}

SIZE CViewport::ChildMinimum() const {
  MINMAXINFO limits = {};
  child_.Send(WM_GETMINMAXINFO, 0, &limits);
  return {std::max(0L, limits.ptMinTrackSize.x), std::max(0L, limits.ptMinTrackSize.y)};
}

void CViewport::Layout() {
  if (!child_) return SetScrollSize({});
  // Setting the size shows or hides the bars, which sizes the viewport and places the child.
  SetScrollSize(ChildMinimum());
  PlaceChild();
}

void CViewport::PlaceChild() {
  if (!child_) return;
  const RECT client = ClientRect();
  const SIZE content = ScrollSize();
  const POINT offset = ScrollOffset();
  child_.SetBounds(Rect_At(-offset.x, -offset.y, std::max(client.right, content.cx),
                           std::max(client.bottom, content.cy)));
}

void CViewport::OnSize(SIZE) { PlaceChild(); }

void CViewport::OnScrolled() { PlaceChild(); }

MessageResult CViewport::OnMessage(const WindowMessage& message) {
  if (message.id == WM_COMMAND || message.id == WM_NOTIFY) return ForwardToParent(message);
  const MessageResult result = CScrollView::OnMessage(message);
  // The bars are settled only after the scroll view has handled the new size.
  if (message.id == WM_SIZE) PlaceChild();
  return result;
}
