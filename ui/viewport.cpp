#include "ui/viewport.h"

#include <algorithm>

#include "base/win/scoped_handle.h"

namespace {

using CScopedHook = CScopedResource<HHOOK, UnhookWindowsHookEx>;

// Sent to itself once the focus has moved to a control inside.
constexpr UINT kShowFocusMessage = WM_APP;
// Room left around the focused control, for its focus rectangle.
constexpr int kFocusMargin = 4;

// Sees the focus move on this thread while a viewport lives.
thread_local CScopedHook focus_hook;
thread_local int viewports = 0;

}  // namespace

CViewport::CViewport() {
  if (viewports++ == 0) {
    focus_hook.Reset(SetWindowsHookExW(WH_CBT, FocusHook, nullptr, GetCurrentThreadId()));
  }
}

CViewport::~CViewport() {
  if (--viewports == 0) focus_hook.Reset();
}

// The focus has not moved yet, so each viewport around the new focus looks once it has.
LRESULT CALLBACK CViewport::FocusHook(int code, WPARAM wparam, LPARAM lparam) {
  if (code == HCBT_SETFOCUS) {
    for (CWindowRef up = reinterpret_cast<HWND>(wparam); up; up = up.Parent()) {
      if (dynamic_cast<CViewport*>(FromHandle(up))) up.Post(kShowFocusMessage);
    }
  }
  return CallNextHookEx(nullptr, code, wparam, lparam);
}

void CViewport::ShowFocus() {
  const CWindowRef focus = GetFocus();
  if (!child_ || !focus || !IsChild(child_, focus) || !IsWindowVisible(focus)) return;
  RECT rect = focus.ScreenRect();
  MapWindowPoints(nullptr, child_, reinterpret_cast<POINT*>(&rect), 2);
  ScrollIntoView(Rect_Inset(rect, -kFocusMargin, -kFocusMargin));
}

void CViewport::OnCreate() { ModifyExStyle(0, WS_EX_CONTROLPARENT); }

void CViewport::SetChild(CWindowRef child) {
  if (child == child_) return Layout();
  child_ = child;
  if (child_ && child_.Parent() != *this) SetParent(child_, window_);
  ScrollTo({});
  Layout();
}

void CViewport::Layout() {
  if (!child_) return SetScrollSize({});
  // Setting the size shows or hides the bars, which sizes the viewport and places the child.
  SetScrollSize(Ui_MinimumSize(child_));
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
  if (message.id == kShowFocusMessage) {
    ShowFocus();
    return 0;
  }
  const MessageResult result = CScrollView::OnMessage(message);
  // The bars are settled only after the scroll view has handled the new size.
  if (message.id == WM_SIZE) PlaceChild();
  return result;
}
