#include "ui/splitter.h"

#include <algorithm>
#include <cmath>

#include "ui/draw/drawing.h"

void CSplitter::SetPanes(HWND first, HWND second) {
  panes_ = {first, second};
  ModifyExStyle(0, WS_EX_CONTROLPARENT);
  Layout();
}

int CSplitter::Room() const {
  const RECT client = ClientRect();
  return std::max(0, Along({client.right, client.bottom}) - kBarSize);
}

int CSplitter::Position() const {
  const int room = Room();
  return std::min(std::max(WantedPosition(room), first_minimum_), room);
}

int CSplitter::WantedPosition(int room) const {
  if (wanted_ < 0 || room < 2 * minimum_) return room / 2;
  const double position = anchor_ == Anchor::kFirst    ? wanted_
                          : anchor_ == Anchor::kSecond ? room - wanted_
                                                       : room * wanted_;
  return std::clamp<int>(std::lround(position), minimum_, room - minimum_);
}

void CSplitter::SetPosition(int position) {
  if (position == kCentered) {
    wanted_ = -1;
  } else if (anchor_ == Anchor::kProportional) {
    wanted_ = std::max(position, 0) / std::max<double>(Room(), 1);
  } else {
    wanted_ = std::max(anchor_ == Anchor::kFirst ? position : Room() - position, 0);
  }
  Layout();
}

void CSplitter::SetSecondPaneSize(int size) {
  if (anchor_ != Anchor::kSecond) return SetPosition(std::max(Room() - size, 0));
  wanted_ = std::max(size, 0);
  Layout();
}

void CSplitter::SetSinglePane(int pane) {
  single_pane_ = pane;
  panes_[0].Show(pane != 1);
  panes_[1].Show(pane != 0);
  Layout();
}

RECT CSplitter::Slice(int from, int to) const {
  const RECT client = ClientRect();
  return IsStacked() ? RECT{0, from, client.right, to} : RECT{from, 0, to, client.bottom};
}

void CSplitter::Layout() {
  if (single_pane_ != kBothPanes) return panes_[single_pane_].SetBounds(ClientRect());
  const int position = Position();
  panes_[0].SetBounds(Slice(0, position));
  panes_[1].SetBounds(Slice(position + kBarSize, Room() + kBarSize));
  Invalidate();
}

void CSplitter::OnPaint(CCanvas& canvas, const RECT&) {
  if (!CanDrag()) return;
  const RECT dot = Rect_Centered(Slice(Position(), Position() + kBarSize), {2, 2});
  for (int shift = -10; shift <= 10; shift += 5) {
    Ui_FillRectangle(canvas, IsStacked() ? Rect_Moved(dot, shift, 0) : Rect_Moved(dot, 0, shift),
                     Ui_DarkenColor(Ui_FaceColor(), 70));
  }
}

// Side by side the panes' minimum widths add up and the taller minimum holds; stacked, the
// other way round.
SIZE CSplitter::MinimumSize() const {
  SIZE total = {};
  for (const CWindowRef pane : panes_) {
    MINMAXINFO limits = {};
    if (pane) pane.Send(WM_GETMINMAXINFO, 0, &limits);
    const SIZE size = {std::max<LONG>(limits.ptMinTrackSize.x, IsStacked() ? 0 : minimum_),
                       std::max<LONG>(limits.ptMinTrackSize.y, IsStacked() ? minimum_ : 0)};
    if (IsStacked()) {
      total = {std::max(total.cx, size.cx), total.cy + size.cy};
    } else {
      total = {total.cx + size.cx, std::max(total.cy, size.cy)};
    }
  }
  (IsStacked() ? total.cy : total.cx) += kBarSize;
  return total;
}

MessageResult CSplitter::OnMessage(const WindowMessage& message) {
  switch (message.id) {
    case WM_SIZE:
      Layout();
      break;
    case WM_GETMINMAXINFO: {
      const SIZE minimum = MinimumSize();
      message.Record<MINMAXINFO>().ptMinTrackSize = {minimum.cx, minimum.cy};
      return 0;
    }
    case WM_SETCURSOR:
      if (reinterpret_cast<HWND>(message.wparam) != window_ || !CanDrag()) break;
      SetCursor(LoadCursorW(nullptr, IsStacked() ? IDC_SIZENS : IDC_SIZEWE));
      return TRUE;
    case WM_LBUTTONDOWN:
      if (!CanDrag()) break;
      grip_ = Along(message.Point()) - Position();
      SetCapture(window_);
      return 0;
    case WM_MOUSEMOVE:
      if (GetCapture() != window_) break;
      SetPosition(std::max(Along(message.Point()) - grip_, 0));
      OnBarMoved();
      return 0;
    case WM_LBUTTONUP:
      if (GetCapture() == window_) ReleaseCapture();
      return 0;
    case WM_COMMAND:
    case WM_NOTIFY:
      if (const MessageResult result = CControl::OnMessage(message)) return result;
      return ForwardToParent(message);
  }
  return CControl::OnMessage(message);
}
