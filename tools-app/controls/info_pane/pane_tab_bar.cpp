#include "tools-app/controls/info_pane/pane_tab_bar.h"

#include "ui/draw/drawing.h"
#include "ui/translation.h"

namespace {

// Tooltip tools of the buttons; the tabs' tools are their 1-based positions.
constexpr int kScrollLeftTool = -14;
constexpr int kScrollRightTool = -15;
constexpr int kCloseTool = -16;
// Repeating scroll buttons.
constexpr UINT_PTR kScrollLeftTimer = 16;
constexpr UINT_PTR kScrollRightTimer = 32;
constexpr POINT kNoPoint = {-1, -1};
// Before a held button starts repeating, so that a click moves the row by one step.
constexpr UINT kFirstRepeatDelay = 300;

// By the font that icon titles use.
LOGFONTW IconTitleFont() {
  LOGFONTW font = {};
  if (!SystemParametersInfoW(SPI_GETICONTITLELOGFONT, sizeof(font), &font, 0))
    GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof(font), &font);
  return font;
}

CScopedFont FontOr(const LOGFONTW& font) {
  CScopedFont made(CreateFontIndirectW(&font));
  if (made) return made;
  LOGFONTW fallback = {};
  GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof(fallback), &fallback);
  return CScopedFont(CreateFontIndirectW(&fallback));
}

// The face colour lightened by 35, or to white where that would overflow.
COLORREF BackgroundColor(COLORREF face) {
  const int most = std::max({GetRValue(face), GetGValue(face), GetBValue(face)});
  const int extra = most < 221 ? 35 : 255 - most;
  const auto channel = [&](int c) {
    return most == 0 ? c + extra
                     : static_cast<int>(c + static_cast<double>(c) / most * extra + 0.5);
  };
  return RGB(channel(GetRValue(face)), channel(GetGValue(face)), channel(GetBValue(face)));
}

// The grey text darkened to keep its contrast on the lighter background.
COLORREF InactiveTextColor(COLORREF gray) {
  const int most = std::max({GetRValue(gray), GetGValue(gray), GetBValue(gray)});
  const auto channel = [&](int c) {
    return c > 42 ? c - static_cast<int>(static_cast<double>(c) / most * 43 + 0.5) : c / 2;
  };
  return RGB(channel(GetRValue(gray)), channel(GetGValue(gray)), channel(GetBValue(gray)));
}

UINT_PTR ToolId(int id) { return static_cast<UINT_PTR>(static_cast<INT_PTR>(id)); }

}  // namespace

int CPaneTabBar::InsertItem(int index, std::unique_ptr<CPaneTabItem> item, bool select,
                            bool redraw) {
  if (!window_ || !item) return -1;
  if (index < 0 || index > Count()) index = Count();
  items_.insert(items_.begin() + index, std::move(item));
  if (selected_ >= index) ++selected_;
  NotifyItem(kPaneTabInserted, index, kNoPoint);
  if (Count() == 1 || select) SetCurSel(index, true);
  TOOLINFOW tool = {TTTOOLINFOW_V2_SIZE, 0, window_, ToolId(Count())};
  tool.lpszText = LPSTR_TEXTCALLBACKW;
  tooltip_.Send(TTM_ADDTOOLW, 0, &tool);
  if (redraw) {
    UpdateLayout();
    Invalidate();
  }
  return index;
}

void CPaneTabBar::DeleteAllItems(bool redraw) {
  selected_ = -1;
  Send(WM_SETREDRAW, FALSE);
  // An item that the parent keeps is passed by, so that the loop ends.
  for (size_t i = 0; i < items_.size();) {
    if (NotifyItem(kPaneTabDeleting, static_cast<int>(i), kNoPoint) == 1) {
      ++i;
      continue;
    }
    TOOLINFOW tool = {TTTOOLINFOW_V2_SIZE, 0, window_, ToolId(Count())};
    tooltip_.Send(TTM_DELTOOLW, 0, &tool);
    items_.erase(items_.begin() + static_cast<ptrdiff_t>(i));
    if (hot_tab_ >= Count()) hot_tab_ = -1;
    UpdateLayout();
  }
  Send(WM_SETREDRAW, TRUE);
  if (redraw) Invalidate();
}

int CPaneTabBar::SetCurSel(int index, bool notify) {
  if (index < 0 || index >= Count()) return selected_;
  if (notify && NotifySelection(kPaneTabChanging, selected_, index) == 1) return -1;
  const int previous = std::exchange(selected_, index);
  UpdateLayout();
  layout_.ScrollIntoView(index);
  UpdateLayout();
  Invalidate();
  if (notify) NotifySelection(kPaneTabChanged, previous, index);
  return previous;
}

void CPaneTabBar::UpdateLayout() {
  if (!layout_enabled_ || !window_) return;
  const CClientDc dc(window_);
  std::vector<int> widths;
  for (int i = 0; i < Count(); ++i) {
    const CScopedSelect font(dc, (i == selected_ ? selected_font_ : font_).Get());
    const std::wstring text = items_[i]->GetText();
    widths.push_back(text.empty() ? 0 : Ui_MeasureText(dc, text).cx);
  }
  layout_.Lay(ClientRect(), Style(), widths, selected_);
  UpdateToolRects();
}

void CPaneTabBar::UpdateToolRects() {
  for (int i = 0; i < Count(); ++i) {
    TOOLINFOW tool = {TTTOOLINFOW_V2_SIZE, 0, window_, ToolId(i + 1), layout_.ToolRect(i)};
    tooltip_.Send(TTM_NEWTOOLRECTW, 0, &tool);
  }
  for (const auto& [id, part] : {std::pair{kScrollLeftTool, PaneTabPart::kScrollLeft},
                                 {kScrollRightTool, PaneTabPart::kScrollRight},
                                 {kCloseTool, PaneTabPart::kClose}}) {
    TOOLINFOW tool = {TTTOOLINFOW_V2_SIZE, 0, window_, ToolId(id), layout_.ButtonRect(part)};
    tooltip_.Send(TTM_NEWTOOLRECTW, 0, &tool);
  }
}

void CPaneTabBar::OnCreate() {
  OnSettingChange();
  CreateToolTip();
  OnStyleChanged(0, Style());
}

void CPaneTabBar::OnDestroy() {
  OnStyleChanged(Style(), 0);
  DeleteAllItems(false);
}

void CPaneTabBar::OnSize(SIZE /*client*/) {
  UpdateLayout();
  Invalidate();
}

void CPaneTabBar::OnSettingChange() {
  UpdateFonts();
  UpdateBackground();
  UpdateLayout();
  InvalidateRect(window_, nullptr, TRUE);
}

void CPaneTabBar::UpdateFonts() {
  LOGFONTW wanted = IconTitleFont();
  LOGFONTW current = {};
  if (font_) GetObjectW(font_.Get(), sizeof(current), &current);
  text_offset_ = (-wanted.lfHeight - 11) / 2;
  if (font_ && current.lfHeight == wanted.lfHeight &&
      _wcsicmp(current.lfFaceName, wanted.lfFaceName) == 0) {
    return;
  }
  font_ = FontOr(wanted);
  if (Style() & kPaneTabBoldSelection) wanted.lfWeight = FW_BOLD;
  selected_font_ = FontOr(wanted);
}

void CPaneTabBar::UpdateBackground() {
  const CClientDc dc(window_);
  if (Ui_BitsPerPixel(dc) < 9) {
    static constexpr WORD kHalftone[8] = {0x5555, 0xAAAA, 0x5555, 0xAAAA,
                                          0x5555, 0xAAAA, 0x5555, 0xAAAA};
    const CScopedBitmap pattern(CreateBitmap(8, 8, 1, 1, kHalftone));
    background_.Reset(CreatePatternBrush(pattern.Get()));
    inactive_text_ = GetSysColor(COLOR_GRAYTEXT);
    return;
  }
  background_.Reset(CreateSolidBrush(BackgroundColor(Ui_FaceColor())));
  inactive_text_ = InactiveTextColor(GetSysColor(COLOR_GRAYTEXT));
}

void CPaneTabBar::CreateToolTip() {
  tooltip_.CreateWith({.parent = window_,
                       .style = WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP,
                       .ex_style = WS_EX_TOOLWINDOW,
                       .window_class = TOOLTIPS_CLASSW});
  SetWindowPos(tooltip_, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  const UINT time = GetDoubleClickTime();
  tooltip_.Send(TTM_SETDELAYTIME, TTDT_INITIAL, MAKELPARAM(time, 0));
  tooltip_.Send(TTM_SETDELAYTIME, TTDT_AUTOPOP, MAKELPARAM(time * 20, 0));
  tooltip_.Send(TTM_SETDELAYTIME, TTDT_RESHOW, MAKELPARAM(time / 5, 0));
}

void CPaneTabBar::SetButtonTool(int id, const RECT& rect, bool add) {
  const std::wstring text = Ui_Translate(id == kScrollLeftTool    ? L"Scroll Left"
                                         : id == kScrollRightTool ? L"Scroll Right"
                                                                  : L"Close");
  TOOLINFOW tool = {TTTOOLINFOW_V2_SIZE, 0, window_, ToolId(id), rect};
  tool.lpszText = const_cast<wchar_t*>(text.c_str());
  tooltip_.Send(add ? TTM_ADDTOOLW : TTM_DELTOOLW, 0, &tool);
}

void CPaneTabBar::OnStyleChanged(DWORD old_style, DWORD new_style) {
  tooltip_.Send(TTM_ACTIVATE, (new_style & kPaneTabToolTips) != 0);
  const DWORD added = new_style & ~old_style;
  const DWORD removed = old_style & ~new_style;
  if ((added | removed) & kPaneTabScrolls) {
    SetButtonTool(kScrollRightTool, layout_.right_button, added & kPaneTabScrolls);
    SetButtonTool(kScrollLeftTool, layout_.left_button, added & kPaneTabScrolls);
  }
  if (removed & kPaneTabScrolls) layout_.offset = 0;
  if ((added | removed) & kPaneTabCloseButton) {
    SetButtonTool(kCloseTool, layout_.close_button, added & kPaneTabCloseButton);
  }
  UpdateLayout();
  Invalidate();
}

MessageResult CPaneTabBar::OnNotify(NMHDR& header) {
  if (header.hwndFrom != tooltip_ || header.code != TTN_GETDISPINFOW) return kUnhandled;
  auto& info = reinterpret_cast<NMTTDISPINFOW&>(header);
  const auto id = static_cast<INT_PTR>(header.idFrom);
  // The tooltip keeps the pointer only until it asks again.
  if (id >= 1 && id <= Count())
    info.lpszText = const_cast<wchar_t*>(Item(id - 1).ToolTipText().c_str());
  return 0;
}

LRESULT CPaneTabBar::NotifyItem(int code, int item, POINT point) const {
  PaneTabNotice notice = {
      {window_, static_cast<UINT_PTR>(Id()), static_cast<UINT>(code)}, item, point};
  return Parent().Send(WM_NOTIFY, notice.header.idFrom, &notice);
}

LRESULT CPaneTabBar::NotifySelection(int code, int old_item, int new_item) const {
  PaneTabSelection record = {{window_, static_cast<UINT_PTR>(Id()), static_cast<UINT>(code)},
                             old_item,
                             new_item,
                             kNoPoint};
  return Parent().Send(WM_NOTIFY, record.header.idFrom, &record);
}

MessageResult CPaneTabBar::OnMessage(const WindowMessage& message) {
  if (message.IsMouse() || message.id == WM_MOUSELEAVE) {
    MSG relayed = {window_, message.id, message.wparam, message.lparam};
    tooltip_.Send(TTM_RELAYEVENT, 0, &relayed);
    if (const MessageResult result = OnMouseMessage(message)) return result;
  }
  switch (message.id) {
    case WM_SETTINGCHANGE:
      OnSettingChange();
      break;
    case WM_SETREDRAW:
      // Not passed on: the default would mark a hidden bar visible.
      layout_enabled_ = message.wparam != 0;
      if (layout_enabled_) UpdateLayout();
      return 0;
    case WM_SETFONT: {
      LOGFONTW copy = {};
      GetObjectW(reinterpret_cast<HFONT>(message.wparam), sizeof(copy), &copy);
      font_ = FontOr(copy);
      if (message.lparam) Invalidate();
      return 0;
    }
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(font_.Get());
    case WM_STYLECHANGED:
      if (message.wparam == static_cast<WPARAM>(GWL_STYLE)) {
        const auto& change = message.Record<STYLESTRUCT>();
        OnStyleChanged(change.styleOld, change.styleNew);
      }
      return 0;
    case WM_GETDLGCODE:
      return Default(message) | DLGC_WANTARROWS;
    case WM_KEYDOWN:
      if (message.wparam == VK_LEFT && selected_ > 0) SetCurSel(selected_ - 1, true);
      if (message.wparam == VK_RIGHT) SetCurSel(selected_ + 1, true);
      if (message.wparam == VK_LEFT || message.wparam == VK_RIGHT) return 0;
      break;
    case WM_CAPTURECHANGED:
      pressed_part_ = PaneTabPart::kNone;
      break;
  }
  return CControl::OnMessage(message);
}

MessageResult CPaneTabBar::OnMouseMessage(const WindowMessage& message) {
  const POINT point = message.Point();
  switch (message.id) {
    case WM_MOUSEMOVE:
      OnMouseMove(point);
      return 0;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
      OnButtonDown(point, message.id == WM_LBUTTONDOWN);
      return 0;
    case WM_LBUTTONUP:
      OnLButtonUp(point);
      return 0;
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
      NotifyItem(message.id == WM_LBUTTONDBLCLK ? NM_DBLCLK : NM_RDBLCLK, HitTest(point).index,
                 point);
      return 0;
    case WM_MOUSELEAVE:
      OnMouseLeave();
      return 0;
  }
  return kUnhandled;
}

void CPaneTabBar::OnButtonDown(POINT point, bool left) {
  const PaneTabHit hit = HitTest(point);
  const bool button = hit.part == PaneTabPart::kClose || hit.part == PaneTabPart::kScrollRight ||
                      hit.part == PaneTabPart::kScrollLeft;
  if (left && button) {
    pressed_part_ = mouse_part_ = hit.part;
    if (hit.part != PaneTabPart::kClose && ScrollBy(hit.part) && repeat_speed_ != 0)
      StartTimer(ScrollTimer(hit.part), kFirstRepeatDelay);
    InvalidatePart(hit.part);
    SetCapture(window_);
    return;
  }
  if (NotifyItem(left ? NM_CLICK : NM_RCLICK, hit.index, point) != 0 || hit.index < 0) return;
  Focus();
  SetCurSel(hit.index, true);
}

bool CPaneTabBar::ScrollBy(PaneTabPart button) {
  if (!layout_.Scroll(button, scroll_step_)) return false;
  UpdateLayout();
  Invalidate();
  return true;
}

UINT_PTR CPaneTabBar::ScrollTimer(PaneTabPart button) {
  return button == PaneTabPart::kScrollLeft ? kScrollLeftTimer : kScrollRightTimer;
}

UINT CPaneTabBar::RepeatInterval() const {
  static constexpr UINT kIntervals[] = {0, 100, 25, 10};
  return kIntervals[std::clamp(repeat_speed_, 0, 3)];
}

void CPaneTabBar::OnTimer(UINT_PTR id) {
  const PaneTabPart button =
      id == kScrollLeftTimer ? PaneTabPart::kScrollLeft : PaneTabPart::kScrollRight;
  const bool can =
      button == PaneTabPart::kScrollLeft ? layout_.can_scroll_left : layout_.can_scroll_right;
  if (pressed_part_ != button || !can || repeat_speed_ == 0) return StopTimer(id);
  if (mouse_part_ != button) return;
  ScrollBy(button);
  StartTimer(id, RepeatInterval());
}

void CPaneTabBar::OnLButtonUp(POINT point) {
  if (GetCapture() != window_) return;
  const PaneTabPart pressed = pressed_part_;
  ReleaseCapture();
  if (pressed == PaneTabPart::kClose && mouse_part_ == PaneTabPart::kClose)
    NotifyItem(kPaneTabCloseClick, selected_, point);
  UpdateLayout();
  Invalidate();
}

void CPaneTabBar::OnMouseMove(POINT point) {
  if (!tracking_leave_) {
    TrackMouseLeave();
    tracking_leave_ = true;
    UpdateLayout();
    Invalidate();
  }
  const PaneTabHit hit = HitTest(point);
  if (hit.part != mouse_part_) {
    InvalidatePart(mouse_part_);
    InvalidatePart(hit.part);
    mouse_part_ = hit.part;
  }
  if (pressed_part_ == PaneTabPart::kNone && hot_part_ != hit.part) {
    InvalidatePart(hot_part_);
    hot_part_ = hit.part;
    InvalidatePart(hot_part_);
  }
  if (Style() & kPaneTabHotTrack) SetHotTab(hit.part == PaneTabPart::kTabs ? hit.index : -1);
}

void CPaneTabBar::OnMouseLeave() {
  tracking_leave_ = false;
  const bool button_was_hot = hot_part_ != PaneTabPart::kNone && hot_part_ != PaneTabPart::kTabs;
  hot_part_ = mouse_part_ = PaneTabPart::kNone;
  if (!button_was_hot) hot_tab_ = -1;
  UpdateLayout();
  Invalidate();
}

void CPaneTabBar::SetHotTab(int index) {
  const int old = std::exchange(hot_tab_, index);
  if (old == index) return;
  for (const int tab : {old, index}) {
    if (tab < 0 || tab >= std::min(Count(), static_cast<int>(layout_.tabs.size()))) continue;
    const RECT rect = layout_.ShiftedTab(tab);
    InvalidateRect(window_, &rect, FALSE);
  }
}

// The layout may lag behind the items while the bar is told not to redraw.
PaneTabHit CPaneTabBar::HitTest(POINT point) const {
  PaneTabHit hit = layout_.HitTest(point);
  if (hit.index >= Count()) hit.index = -1;
  return hit;
}

void CPaneTabBar::InvalidatePart(PaneTabPart part) const {
  if (part == PaneTabPart::kNone || part == PaneTabPart::kTabs) return;
  const RECT rect = layout_.ButtonRect(part);
  InvalidateRect(window_, &rect, FALSE);
}
