#include "ui/window_ref.h"

#include "ui/password_box.h"

#include <algorithm>

#include "base/text/string_util.h"

SIZE Ui_MinimumSize(CWindowRef window) {
  MINMAXINFO limits = {};
  window.Send(WM_GETMINMAXINFO, 0, &limits);
  return {std::max(0L, limits.ptMinTrackSize.x), std::max(0L, limits.ptMinTrackSize.y)};
}

std::vector<CWindowRef> CWindowRef::Children() const {
  std::vector<CWindowRef> children;
  if (!window_) return children;
  for (HWND child = GetWindow(window_, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    children.emplace_back(child);
  }
  return children;
}

bool CWindowRef::IsOfClass(std::wstring_view name) const {
  wchar_t buffer[64] = {};
  GetClassNameW(window_, buffer, std::size(buffer));
  return Str_EqualsNoCase(buffer, name);
}

std::wstring CWindowRef::Text() const { return Ui_ReadWindowText(window_); }

void CWindowRef::SetText(std::wstring_view text) const {
  SetWindowTextW(window_, std::wstring(text).c_str());
}

HFONT CWindowRef::Font() const {
  const auto font = reinterpret_cast<HFONT>(Send(WM_GETFONT));
  return font ? font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

void CWindowRef::ModifyStyle(DWORD remove, DWORD add) const {
  SetWindowLongW(window_, GWL_STYLE, (Style() & ~remove) | add);
}

void CWindowRef::ModifyExStyle(DWORD remove, DWORD add) const {
  SetWindowLongW(window_, GWL_EXSTYLE, (ExStyle() & ~remove) | add);
}

void CWindowRef::Focus() const {
  if (window_) SetFocus(window_);
}

RECT CWindowRef::ClientRect() const {
  RECT rect = {};
  GetClientRect(window_, &rect);
  return rect;
}

RECT CWindowRef::ScreenRect() const {
  RECT rect = {};
  GetWindowRect(window_, &rect);
  return rect;
}

RECT CWindowRef::Bounds() const {
  RECT rect = ScreenRect();
  if (Style() & WS_CHILD) MapWindowPoints(nullptr, Parent(), reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

void CWindowRef::SetBounds(const RECT& bounds) const {
  SetWindowPos(window_, nullptr, bounds.left, bounds.top, Rect_Width(bounds), Rect_Height(bounds),
               SWP_NOZORDER | SWP_NOACTIVATE);
}

void CWindowRef::Resize(SIZE size) const {
  SetWindowPos(window_, nullptr, 0, 0, size.cx, size.cy,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

POINT CWindowRef::ToScreen(POINT point) const {
  ClientToScreen(window_, &point);
  return point;
}

POINT CWindowRef::ToClient(POINT point) const {
  ScreenToClient(window_, &point);
  return point;
}

void CWindowRef::Center() const {
  const CWindowRef owner = GetWindow(window_, GW_OWNER);
  MONITORINFO monitor = {sizeof(monitor)};
  GetMonitorInfoW(MonitorFromWindow(owner ? owner.Handle() : window_, MONITOR_DEFAULTTOPRIMARY),
                  &monitor);
  const RECT& work = monitor.rcWork;
  const bool on_owner = owner.IsShown() && !IsIconic(owner);
  const SIZE size = Rect_Size(ScreenRect());
  const RECT centered = Rect_Centered(on_owner ? owner.ScreenRect() : work, size);
  SetBounds(Rect_At(std::max(work.left, std::min(centered.left, work.right - size.cx)),
                    std::max(work.top, std::min(centered.top, work.bottom - size.cy)), size.cx,
                    size.cy));
}

void CWindowRef::Invalidate() const {
  if (window_) InvalidateRect(window_, nullptr, FALSE);
}

void CWindowRef::Redraw() const {
  if (!window_) return;
  RedrawWindow(window_, nullptr, nullptr,
               RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
}
