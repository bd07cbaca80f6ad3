#include "ui/screen_fit.h"

#include <algorithm>

#include "base/win/scoped_handle.h"
#include "ui/geometry.h"
#include "ui/scroll_view.h"

namespace {

using CScopedHook = CScopedResource<HHOOK, UnhookWindowsHookEx>;

// Controls that begin this many dialog units above OK or lower belong to the button row.
constexpr int kRowReach = 8;
// Room left around the focused control, for its focus rectangle.
constexpr int kFocusMargin = 4;
constexpr int kLine = 16;
constexpr int kWheelLines = 3;

// Sees the focus move on this thread while a fitted dialog lives.
thread_local CScopedHook focus_hook;
thread_local std::vector<CScreenFit*> fits;

UINT ShowFocusMessage() {
  static const UINT message = RegisterWindowMessageW(L"KorrinShowFocus");
  return message;
}

RECT WorkArea(CWindowRef dialog) {
  const CWindowRef owner = GetWindow(dialog, GW_OWNER);
  MONITORINFO monitor = {sizeof(monitor)};
  GetMonitorInfoW(
      MonitorFromWindow(owner ? owner.Handle() : dialog.Handle(), MONITOR_DEFAULTTOPRIMARY),
      &monitor);
  return monitor.rcWork;
}

void SetBar(HWND window, int bar, int content, int page, int position) {
  const SCROLLINFO info = {sizeof(info),
                           SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL,
                           0,
                           std::max(content - 1, 0),
                           static_cast<UINT>(std::max(page, 1)),
                           position};
  SetScrollInfo(window, bar, &info, TRUE);
}

}  // namespace

CScreenFit::~CScreenFit() {
  std::erase(fits, this);
  if (fits.empty()) focus_hook.Reset();
}

void CScreenFit::Init(CWindowRef dialog) {
  // A dialog run again has a new window, made from its template anew.
  dialog_ = {};
  entries_.clear();
  offset_ = {};
  const RECT outer = dialog.ScreenRect();
  const RECT work = WorkArea(dialog);
  if (Rect_Width(outer) <= Rect_Width(work) && Rect_Height(outer) <= Rect_Height(work)) return;
  dialog_ = dialog;
  content_ = Rect_Size(dialog.ClientRect());
  Collect();
  if (fits.empty()) {
    focus_hook.Reset(SetWindowsHookExW(WH_CBT, FocusHook, nullptr, GetCurrentThreadId()));
  }
  if (std::ranges::find(fits, this) == fits.end()) fits.push_back(this);
  // Each bar takes room from the other direction, which may then need its bar too.
  const SIZE size = Rect_Size(outer);
  const SIZE room = Rect_Size(work);
  const SIZE bars = {GetSystemMetrics(SM_CXVSCROLL), GetSystemMetrics(SM_CYHSCROLL)};
  bool across = size.cx > room.cx;
  bool down = size.cy > room.cy;
  if (across && !down) down = size.cy + bars.cy > room.cy;
  if (down && !across) across = size.cx + bars.cx > room.cx;
  ShowScrollBar(dialog_, SB_HORZ, across);
  ShowScrollBar(dialog_, SB_VERT, down);
  dialog_.Resize({std::min(size.cx + (down ? bars.cx : 0), room.cx),
                  std::min(size.cy + (across ? bars.cy : 0), room.cy)});
  Layout();
}

void CScreenFit::Collect() {
  RECT reach = {0, 0, 0, kRowReach};
  MapDialogRect(dialog_, &reach);
  const CWindowRef ok = dialog_.Item(IDOK) ? dialog_.Item(IDOK) : dialog_.Item(IDCANCEL);
  const int row_from = ok ? ok.Bounds().top - reach.bottom : content_.cy;
  row_top_ = content_.cy;
  for (const CWindowRef& child : dialog_.Children()) {
    const RECT bounds = child.Bounds();
    const bool in_row = bounds.top >= row_from;
    if (in_row) row_top_ = std::min<int>(row_top_, bounds.top);
    entries_.push_back({child, bounds, in_row});
  }
}

// The part of the client area that shows the scrolled content.
SIZE CScreenFit::View() const {
  const RECT client = dialog_.ClientRect();
  return {client.right, std::max<LONG>(0, client.bottom - (content_.cy - row_top_))};
}

void CScreenFit::Layout() {
  const RECT client = dialog_.ClientRect();
  const SIZE view = View();
  const int dx = client.right - content_.cx;
  const int dy = client.bottom - content_.cy;
  for (const Entry& entry : entries_) {
    RECT rect = entry.bounds;
    if (entry.in_row) {
      // The row keeps its distance to the bottom, and each control that to its nearer side.
      rect = Rect_Moved(rect, 0, dy);
      if (Rect_Width(rect) > content_.cx / 2) {
        rect.right += dx;
      } else if (rect.left + rect.right > content_.cx) {
        rect = Rect_Moved(rect, dx, 0);
      }
      entry.window.SetBounds(rect);
      continue;
    }
    rect = Rect_Moved(rect, -offset_.x, -offset_.y);
    entry.window.SetBounds(rect);
    // Clipped to the view, a control scrolled under the row neither covers it nor takes its clicks.
    const RECT shown = {std::max(0L, rect.left) - rect.left, std::max(0L, rect.top) - rect.top,
                        std::min<LONG>(view.cx, rect.right) - rect.left,
                        std::min<LONG>(view.cy, rect.bottom) - rect.top};
    const bool whole = shown.left == 0 && shown.top == 0 && shown.right == Rect_Width(rect) &&
                       shown.bottom == Rect_Height(rect);
    SetWindowRgn(entry.window, whole ? nullptr : CreateRectRgnIndirect(&shown), TRUE);
  }
  UpdateBars();
  dialog_.Invalidate();
}

void CScreenFit::UpdateBars() const {
  const SIZE view = View();
  if (dialog_.Style() & WS_HSCROLL) SetBar(dialog_, SB_HORZ, content_.cx, view.cx, offset_.x);
  if (dialog_.Style() & WS_VSCROLL) SetBar(dialog_, SB_VERT, row_top_, view.cy, offset_.y);
}

void CScreenFit::ScrollTo(POINT offset) {
  const SIZE view = View();
  offset.x = std::clamp<LONG>(offset.x, 0, std::max(0L, content_.cx - view.cx));
  offset.y = std::clamp<LONG>(offset.y, 0, std::max(0L, row_top_ - view.cy));
  if (offset.x == offset_.x && offset.y == offset_.y) return;
  offset_ = offset;
  Layout();
}

// The focus has not moved yet, so each fitted dialog around the new focus looks once it has.
LRESULT CALLBACK CScreenFit::FocusHook(int code, WPARAM wparam, LPARAM lparam) {
  if (code == HCBT_SETFOCUS) {
    const auto focus = reinterpret_cast<HWND>(wparam);
    for (const CScreenFit* fit : fits) {
      if (IsChild(fit->dialog_, focus)) fit->dialog_.Post(ShowFocusMessage());
    }
  }
  return CallNextHookEx(nullptr, code, wparam, lparam);
}

void CScreenFit::ShowFocus() {
  const CWindowRef focus = GetFocus();
  if (!focus || !IsChild(dialog_, focus) || !IsWindowVisible(focus)) return;
  CWindowRef top = focus;
  while (top.Parent() != dialog_) top = top.Parent();
  for (const Entry& entry : entries_) {
    if (entry.window == top && entry.in_row) return;
  }
  RECT rect = focus.ScreenRect();
  MapWindowPoints(nullptr, dialog_, reinterpret_cast<POINT*>(&rect), 2);
  rect = Rect_Inset(Rect_Moved(rect, offset_.x, offset_.y), -kFocusMargin, -kFocusMargin);
  ScrollTo(Rect_OffsetToShow(offset_, View(), {content_.cx, row_top_}, rect));
}

int CScreenFit::Requested(int bar, int request) const {
  return Ui_RequestedScrollPosition(dialog_, bar, request, kLine);
}

bool CScreenFit::OnMessage(UINT id, WPARAM wparam, LPARAM lparam) {
  if (!dialog_) return false;
  if (id == ShowFocusMessage()) {
    ShowFocus();
    return true;
  }
  // Scroll bar controls and up-down controls report through the same messages, with their handle.
  if ((id == WM_HSCROLL || id == WM_VSCROLL) && lparam) return false;
  switch (id) {
    case WM_HSCROLL:
      ScrollTo({Requested(SB_HORZ, LOWORD(wparam)), offset_.y});
      return true;
    case WM_VSCROLL:
      ScrollTo({offset_.x, Requested(SB_VERT, LOWORD(wparam))});
      return true;
    case WM_MOUSEWHEEL:
      ScrollTo({offset_.x, offset_.y - MulDiv(GET_WHEEL_DELTA_WPARAM(wparam), kWheelLines * kLine,
                                              WHEEL_DELTA)});
      return true;
    case WM_SIZE:
      Layout();
      return false;
  }
  return false;
}
