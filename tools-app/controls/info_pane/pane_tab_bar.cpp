#include "tools-app/controls/info_pane/pane_tab_bar.h"

#include "ui/draw/drawing.h"

namespace {

constexpr int kMargin = 5;
constexpr int kTabPadding = 7;
constexpr int kButtonSize = 15;
constexpr int kScrollStep = 40;
constexpr int kRoomBesideSelection = 20;
constexpr UINT_PTR kRepeatTimer = 1;
constexpr UINT kFirstRepeatDelay = 300;
constexpr UINT kRepeatDelay = 25;

}  // namespace

void CPaneTabBar::SetTabs(std::vector<std::wstring> texts) {
  texts_ = std::move(texts);
  edges_ = {kMargin};
  const CClientDc dc(window_);
  const CScopedSelect font(dc, Font());
  for (const std::wstring& text : texts_)
    edges_.push_back(edges_.back() + Ui_MeasureText(dc, text).cx + 2 * kTabPadding);
  selected_ = texts_.empty() ? -1 : 0;
  ScrollTo(0);
}

void CPaneTabBar::SetCurSel(int index, bool notify) {
  if (index < 0 || index >= Count()) return;
  if (notify && Notify(kPaneTabChanging, NotifyPhase::kBefore, selected_, index)) return;
  const int previous = std::exchange(selected_, index);
  const RECT tab = TabRect(index);
  const RECT area = TabArea();
  if (tab.left < area.left) offset_ -= area.left - tab.left + kRoomBesideSelection;
  if (tab.right > area.right) offset_ += tab.right - area.right + kRoomBesideSelection;
  ScrollTo(offset_);
  if (notify) Notify(kPaneTabChanged, NotifyPhase::kAfter, previous, index);
}

RECT CPaneTabBar::TabArea() const { return {2, 0, ButtonRect(-1).left, ClientRect().bottom}; }

RECT CPaneTabBar::TabRect(int index) const {
  return {edges_[index] - offset_, 3, edges_[index + 1] - offset_, ClientRect().bottom - 2};
}

RECT CPaneTabBar::ButtonRect(int direction) const {
  const RECT client = ClientRect();
  return Rect_At(client.right - 4 - kButtonSize * (direction < 0 ? 2 : 1),
                 (client.bottom - kButtonSize - 1) / 2, kButtonSize, kButtonSize);
}

int CPaneTabBar::ButtonAt(POINT point) const {
  return Rect_Contains(ButtonRect(1), point) - Rect_Contains(ButtonRect(-1), point);
}

int CPaneTabBar::TabAt(int x) const {
  return static_cast<int>(std::ranges::upper_bound(edges_, x + offset_) - edges_.begin()) - 1;
}

int CPaneTabBar::LargestOffset() const {
  return texts_.empty() ? 0 : std::max<int>(0, edges_.back() + kMargin - TabArea().right);
}

void CPaneTabBar::ScrollTo(int offset) {
  offset_ = std::clamp(offset, 0, LargestOffset());
  Invalidate();
}

void CPaneTabBar::OnButtonDown(POINT point, bool left) {
  if (Rect_Contains(TabArea(), point)) {
    Focus();
    SetCurSel(TabAt(point.x), true);
  } else if (left && ButtonAt(point) != 0) {
    hot_button_ = pressed_button_ = ButtonAt(point);
    SetCapture(window_);
    ScrollTo(offset_ + pressed_button_ * kScrollStep);
    StartTimer(kRepeatTimer, kFirstRepeatDelay);
  }
}

void CPaneTabBar::OnTimer(UINT_PTR /*id*/) {
  StartTimer(kRepeatTimer, kRepeatDelay);
  if (hot_button_ == pressed_button_) ScrollTo(offset_ + pressed_button_ * kScrollStep);
}

MessageResult CPaneTabBar::OnMessage(const WindowMessage& message) {
  switch (message.id) {
    case WM_GETDLGCODE:
      return DLGC_WANTARROWS;
    case WM_KEYDOWN:
      if (message.wparam == VK_LEFT) SetCurSel(selected_ - 1, true);
      if (message.wparam == VK_RIGHT) SetCurSel(selected_ + 1, true);
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
      OnButtonDown(message.Point(), message.id != WM_RBUTTONDOWN);
      return 0;
    case WM_LBUTTONUP:
      if (GetCapture() == window_) ReleaseCapture();
      return 0;
    case WM_CAPTURECHANGED:
      StopTimer(kRepeatTimer);
      pressed_button_ = 0;
      Invalidate();
      return 0;
    case WM_MOUSEMOVE:
    case WM_MOUSELEAVE: {
      const int hot = message.id == WM_MOUSEMOVE ? ButtonAt(message.Point()) : 0;
      if (hot != 0) TrackMouseLeave();
      if (std::exchange(hot_button_, hot) != hot) Invalidate();
      return 0;
    }
  }
  return CControl::OnMessage(message);
}

void CPaneTabBar::OnPaint(CCanvas& canvas, const RECT& client) {
  const RECT row = {0, 0, client.right, client.bottom - 2};
  const COLORREF edge = Ui_DarkenColor(Ui_FaceColor(), 50);
  Ui_FillRectangle(canvas, row, Ui_LightenColor(Ui_FaceColor(), 35));
  Ui_DrawFrame3D(canvas, row, edge, edge);
  DrawButton(canvas, -1);
  DrawButton(canvas, 1);

  const RECT area = TabArea();
  IntersectClipRect(canvas, area.left, area.top, area.right, area.bottom);
  for (int i = std::max(0, TabAt(area.left)); i < Count() && TabRect(i).left < area.right; ++i)
    DrawTab(canvas, i);
}

void CPaneTabBar::DrawTab(HDC dc, int index) const {
  const RECT tab = TabRect(index);
  const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
  if (index == selected_) {
    Ui_FillRectangle(dc, tab, shadow);
    Ui_FillRectangle(dc, {tab.left + 1, tab.top + 1, tab.right - 1, tab.bottom}, Ui_FaceColor());
  } else if (index + 1 != selected_) {
    Ui_FillRectangle(dc, {tab.right - 1, tab.top + 2, tab.right, tab.bottom - 3}, shadow);
  }
  Ui_DrawText(dc, texts_[index], tab, kTextOneLine | DT_CENTER,
              index == selected_ ? GetSysColor(COLOR_BTNTEXT)
                                 : Ui_DarkenColor(GetSysColor(COLOR_GRAYTEXT), 43));
}

void CPaneTabBar::DrawButton(HDC dc, int direction) const {
  RECT button = ButtonRect(direction);
  const bool usable = direction < 0 ? offset_ > 0 : offset_ < LargestOffset();
  const bool hot = usable && hot_button_ == direction;
  const bool down = hot && pressed_button_ == direction;
  if (hot) DrawEdge(dc, &button, down ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT);
  Ui_DrawArrowHead(dc, {button.left + 5 + down, button.top + 3 + down}, 7,
                   direction < 0 ? kDrawLeft : kDrawRight,
                   usable ? GetSysColor(COLOR_BTNTEXT) : Ui_DarkenColor(Ui_FaceColor(), 30));
}
