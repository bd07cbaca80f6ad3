#include "tools-app/controls/basic/tab_strip.h"

#include "resources/pdfkorrin3/icons.h"
#include "ui/common_controls.h"
#include "ui/draw/drawing.h"
#include "ui/draw/icons.h"
#include "ui/translation.h"

namespace {

constexpr int kFontPoints = 9;
constexpr int kIconSize = 32;
constexpr int kInset = 3;
constexpr int kFirstTabTop = 17;
constexpr int kTabLeft = 4;
constexpr int kPageMargin = 12;
// Wide enough that the frame shows a part of a page that reports no minimum.
constexpr int kSmallestFrameWidth = 96;
constexpr int kRadius = 6;
constexpr int kFirstForwardedCode = -2102;
constexpr int kLastForwardedCode = -2101;

COLORREF BorderColor() { return Ui_DarkenColor(Ui_FaceColor(), 55); }

}  // namespace

CTabStrip::CTabStrip() : key_filter_([this](MSG& message) { return FilterKey(message); }) {}

void CTabStrip::OnCreate() {
  ModifyExStyle(0, WS_EX_CONTROLPARENT);
  font_ = Ui_CreateFont(kFaceArial, kFontPoints);
  // The first child comes first in the order of Tab.
  keys_.CreateChild(window_, {}, kTabKeysId, kChildStyle | WS_TABSTOP);
  viewport_.CreateChild(window_, {}, kTabPageViewportId, kHiddenChildStyle);
}

MessageResult CTabStrip::CKeyTarget::OnMessage(const WindowMessage& message) {
  switch (message.id) {
    case WM_GETDLGCODE:
      return DLGC_WANTARROWS;
    case WM_KEYDOWN:
    case WM_KEYUP:
      return strip_.Send(message.id, message.wparam, message.lparam);
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      return strip_.OnFocusChange(message.id);
  }
  return CWindow::OnMessage(message);
}

MessageResult CTabStrip::OnFocusChange(UINT id) {
  Invalidate();
  Notify(id == WM_SETFOCUS ? kTabFocusGained : kTabFocusLost, NotifyPhase::kAfter);
  return 0;
}

// Ctrl+Tab and the like reach the strip from wherever the focus is in the window that holds it,
// as on a property sheet; a strip on a page of this one takes them from its own page.
bool CTabStrip::FilterKey(const MSG& message) {
  const CWindowRef holder = window_ ? Parent() : CWindowRef();
  if (message.message != WM_KEYDOWN || !holder || !IsWindowVisible(window_) ||
      !IsWindowEnabled(window_) || !IsChild(holder, message.hwnd)) {
    return false;
  }
  for (CWindowRef up = message.hwnd; up && up != holder; up = up.Parent()) {
    if (up != window_ && dynamic_cast<CTabStrip*>(FromHandle(up))) return false;
  }
  const TabKeyPress press = {static_cast<UINT>(message.wParam), GetKeyState(VK_CONTROL) < 0,
                             GetKeyState(VK_SHIFT) < 0, false};
  const int target = TabStrip_TabForKey(press, selected_, GetTabCount());
  return target >= 0 && SelectTab(target);
}

bool CTabStrip::ShowsFocus() const {
  return keys_.HasFocus() && (Send(WM_QUERYUISTATE) & UISF_HIDEFOCUS) == 0;
}

// A page that is hidden would keep the focus where no one sees it.
void CTabStrip::FocusPage(CWindowRef page) {
  const HWND first = page ? GetNextDlgTabItem(page, nullptr, FALSE) : nullptr;
  if (first && IsChild(page, first) && IsWindowVisible(first) && IsWindowEnabled(first)) {
    SetFocus(first);
  } else {
    keys_.Focus();
  }
}

void CTabStrip::SetTabSize(int width) {
  tab_width_ = std::max(width, kIconSize + 2 * kInset);
  PlacePage();
}

int CTabStrip::AddTab(HWND page, std::wstring_view caption, std::wstring_view tooltip) {
  tabs_.push_back({page, std::wstring(caption), std::wstring(tooltip.empty() ? caption : tooltip)});
  const int index = GetTabCount() - 1;
  Notify(kTabAdded, NotifyPhase::kAfter, 0, index);
  if (page && page != GetSelectedPage()) {
    tabs_[index].page.Show(false);
    SetParent(page, viewport_);
  }
  Invalidate();
  return index;
}

HWND CTabStrip::GetTabPage(int index) const {
  return index >= 0 && index < GetTabCount() ? tabs_[index].page.Handle() : nullptr;
}

void CTabStrip::ReplacePage(int index, HWND page) {
  if (index < 0 || index >= GetTabCount() || tabs_[index].page == page) return;
  tabs_[index].page.Show(false);
  tabs_[index].page = page;
  if (page) SetParent(page, viewport_);
  PlacePage();
}

bool CTabStrip::SelectTab(int index) {
  if (tabs_.empty()) return false;
  index = std::clamp(index, 0, GetTabCount() - 1);
  if (index == selected_) return false;
  bool focus_left = false;
  if (const int old = selected_; old >= 0) {
    Notify(kTabSelectionChanged, NotifyPhase::kBefore, false, old);
    selected_ = -1;
    if (const CWindowRef page = GetTabPage(old); page && page != GetTabPage(index)) {
      focus_left = IsChild(page, GetFocus());
      page.Show(false);
    }
    Notify(kTabSelectionChanged, NotifyPhase::kAfter, false, old);
  }
  Notify(kTabSelectionChanged, NotifyPhase::kBefore, true, index);
  selected_ = index;
  PlacePage();
  if (focus_left) FocusPage(GetSelectedPage());
  Notify(kTabSelectionChanged, NotifyPhase::kAfter, true, index);
  return true;
}

void CTabStrip::Retranslate() {
  UpdateToolTip(-1);
  Invalidate();
}

RECT CTabStrip::TabRect(int index) const {
  const int font_height = Ui_PointsToPixels(kFontPoints);
  const int height = std::max(2 * kInset + kIconSize, 4 * kInset + font_height * 5 / 2);
  return {kTabLeft, kFirstTabTop + index * height, tab_width_, kFirstTabTop + (index + 1) * height};
}

RECT CTabStrip::FrameRect() const {
  const RECT client = ClientRect();
  if (tabs_.empty() || client.right <= tab_width_ + kIconSize) return {};
  return {tab_width_, kInset, client.right,
          std::max(client.bottom, TabRect(GetTabCount() - 1).bottom + kPageMargin)};
}

int CTabStrip::TabAt(POINT point) const {
  for (int i = 0; i < GetTabCount(); ++i) {
    if (Rect_Contains(TabRect(i), point)) return i;
  }
  return -1;
}

void CTabStrip::PlacePage() {
  Invalidate();
  const CWindowRef page = GetSelectedPage();
  if (!page || Rect_IsEmpty(FrameRect())) return viewport_.Show(false);
  viewport_.SetBounds(Rect_Inset(FrameRect(), kPageMargin, kPageMargin));
  viewport_.SetChild(page);
  page.Show();
  viewport_.Show();
}

void CTabStrip::OnSize(SIZE) { PlacePage(); }

MessageResult CTabStrip::OnNotify(NMHDR& header) {
  const int code = static_cast<int>(header.code);
  if (code < kFirstForwardedCode || code > kLastForwardedCode) return kUnhandled;
  return Parent().Send(WM_NOTIFY, header.idFrom, &header);
}

void CTabStrip::Navigate(WPARAM key) {
  const TabKeyPress press = {static_cast<UINT>(key), GetKeyState(VK_CONTROL) < 0,
                             GetKeyState(VK_SHIFT) < 0, true};
  if (const int target = TabStrip_TabForKey(press, selected_, GetTabCount()); target >= 0) {
    SelectTab(target);
  }
}

LRESULT CTabStrip::Announce(TabStripCode code, const WindowMessage& message) {
  if (Notify(code, NotifyPhase::kBefore, message.wparam, message.lparam)) return 1;
  if (code == kTabKeyDown) Navigate(message.wparam);
  Notify(code, NotifyPhase::kAfter, message.wparam, message.lparam);
  return 0;
}

MessageResult CTabStrip::OnMessage(const WindowMessage& message) {
  switch (message.id) {
    case WM_GETDLGCODE:
      return DLGC_WANTARROWS;
    case WM_GETMINMAXINFO: {
      // Every tab, beside a frame that holds the largest of the pages whole, so that a window that
      // scrolls the strip has one scroll bar and not a second one in the frame.
      SIZE page = {kSmallestFrameWidth, 0};
      for (const Tab& tab : tabs_) {
        const SIZE needs = Ui_MinimumSize(tab.page);
        page = {std::max(page.cx, needs.cx), std::max(page.cy, needs.cy)};
      }
      const LONG tabs = tabs_.empty() ? 0 : TabRect(GetTabCount() - 1).bottom + kPageMargin;
      message.Record<MINMAXINFO>().ptMinTrackSize = {
          tab_width_ + 2 * kPageMargin + page.cx,
          std::max(tabs, kInset + 2 * kPageMargin + page.cy)};
      return 0;
    }
    case WM_SETFOCUS:
      keys_.Focus();
      return 0;
    case WM_UPDATEUISTATE:
      Invalidate();
      break;
    case WM_KEYDOWN:
      return Announce(kTabKeyDown, message);
    case WM_KEYUP:
      return Announce(kTabKeyUp, message);
    case WM_LBUTTONDBLCLK:
      return Announce(kTabDoubleClick, message);
    case WM_LBUTTONDOWN:
      keys_.Focus();
      if (const int index = TabAt(message.Point()); index >= 0) SelectTab(index);
      return 0;
    case WM_MOUSEMOVE:
      UpdateToolTip(TabAt(message.Point()));
      break;
  }
  return CControl::OnMessage(message);
}

void CTabStrip::UpdateToolTip(int index) {
  if (index >= 0 && !tabs_[index].truncated) index = -1;
  if (std::exchange(tooltip_tab_, index) == index) return;
  if (!tooltip_) {
    tooltip_.CreateWith(
        {.parent = window_, .style = WS_POPUP | TTS_NOPREFIX, .window_class = TOOLTIPS_CLASSW});
  }
  TOOLINFOW tool = {TTTOOLINFOW_V2_SIZE, TTF_SUBCLASS, window_};
  tooltip_.Send(TTM_DELTOOLW, 0, &tool);
  if (index < 0) return;
  std::wstring text = Ui_Translate(tabs_[index].tooltip);
  tool.rect = TabRect(index);
  tool.lpszText = text.data();
  tooltip_.Send(TTM_ADDTOOLW, 0, &tool);
}

void CTabStrip::PaintTab(HDC dc, int index) {
  const bool selected = index == selected_;
  const COLORREF face = Ui_FaceColor();
  const RECT rect = selected ? Rect_Inset(TabRect(index), -1, 0)
                             : Rect_Inset(Rect_Moved(TabRect(index), 1, 0), 1, 1);
  {
    // The panel's right edge is cut off, so that the tab opens into the page frame.
    const CScopedDcState state(dc);
    IntersectClipRect(dc, rect.left, rect.top, rect.right, rect.bottom);
    Ui_DrawPanel(dc, {rect.left, rect.top, rect.right + kRadius, rect.bottom},
                 selected ? PanelLook{Ui_LightenColor(face, 20), face, BorderColor(), kRadius}
                          : PanelLook{Ui_DarkenColor(face, 4), Ui_DarkenColor(face, 14),
                                      Ui_DarkenColor(face, 35), kRadius});
  }
  Ui_DrawIconAlpha(dc, {rect.left + 1, Rect_Centered(rect, {0, kIconSize}).top + 1}, kIconSize,
                   Ui_GetIcon(selected ? IDI_TAB_SELECTED : IDI_TAB, kIconSize));

  const std::wstring caption = Ui_Translate(tabs_[index].caption);
  RECT box = {rect.left + kIconSize - 2, rect.top + kInset, rect.right - 2, rect.bottom - kInset};
  const SIZE size = Ui_MeasureText(dc, caption, Rect_Width(box));
  tabs_[index].truncated = size.cx > Rect_Width(box) || size.cy > Rect_Height(box);
  box.top += std::max(0L, Rect_Height(box) - size.cy) / 2;
  const COLORREF text_color = GetSysColor(COLOR_BTNTEXT);
  Ui_DrawText(dc, caption, box, kTextWrapped | DT_EDITCONTROL | DT_END_ELLIPSIS,
              selected ? Ui_CaptionColor() : text_color);
  if (selected && ShowsFocus()) {
    RECT focus = Rect_Inset(Rect_At(box.left, box.top, std::min<int>(size.cx, Rect_Width(box)),
                                    std::min<int>(size.cy, Rect_Height(box))),
                            -2, -1);
    DrawFocusRect(dc, &focus);
  }
  if (tabs_[index].truncated) {
    Ui_DrawChevron(dc, Rect_At(box.right - 8, box.bottom - 7, 6, 6), kDrawRight, text_color);
  }
}

void CTabStrip::OnPaint(CCanvas& canvas, const RECT&) {
  Ui_DrawPanel(canvas, FrameRect(), {CLR_INVALID, 0, BorderColor(), kRadius});
  const CScopedSelect font(canvas, font_.Get());
  for (int i = 0; i < GetTabCount(); ++i) PaintTab(canvas, i);
}
