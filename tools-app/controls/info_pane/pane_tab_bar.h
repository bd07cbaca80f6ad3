#pragma once

#include <memory>

#include "tools-app/controls/info_pane/pane_tab_item.h"
#include "tools-app/controls/info_pane/pane_tab_layout.h"
#include "ui/common_controls.h"
#include "ui/control.h"

// WM_NOTIFY codes of the bar besides NM_CLICK, NM_RCLICK, NM_DBLCLK, NM_RDBLCLK and NM_CUSTOMDRAW.
enum PaneTabCode : int {
  kPaneTabChanged = -551,    // PaneTabSelection
  kPaneTabChanging = -552,   // PaneTabSelection; an answer of 1 keeps the selection
  kPaneTabInserted = -561,   // PaneTabNotice
  kPaneTabDeleting = -562,   // PaneTabNotice; an answer of 1 keeps the item
  kPaneTabCloseClick = -565  // PaneTabNotice, with the selected item
};

// The record of the mouse notifications and of kPaneTabInserted, kPaneTabDeleting and
// kPaneTabCloseClick. The point is (-1, -1) where no mouse is involved.
struct PaneTabNotice {
  NMHDR header;
  int item;
  POINT point;
};

struct PaneTabSelection {
  NMHDR header;
  int old_item;
  int new_item;
  POINT point;
};

// NM_CUSTOMDRAW, with what the bar draws in.
struct PaneTabCustomDraw {
  NMCUSTOMDRAW draw;
  HFONT font;
  HFONT selected_font;
  HBRUSH background;
  COLORREF inactive_text;
  COLORREF selected_text;
  COLORREF selected_tab;
  COLORREF face;
  COLORREF shadow;
  COLORREF highlight;
  COLORREF button_text;
  COLORREF selection;
  COLORREF hot_track;
};

// A flat row of tabs with, by its styles (PaneTabStyle), buttons that scroll it and a close button,
// and tooltips for them all.
class CPaneTabBar : public CControl {
 public:
  static int Height() { return GetSystemMetrics(SM_CYHSCROLL) + 5; }

  // Answers the index, or -1 without a window or an item. The first item is selected.
  int InsertItem(int index, std::unique_ptr<CPaneTabItem> item, bool select, bool redraw);
  void DeleteAllItems(bool redraw);
  // Answers the previous selection, or -1 when the parent vetoed the change. An index past the
  // last item keeps the selection.
  int SetCurSel(int index, bool notify);
  void UpdateLayout();

  int Count() const { return static_cast<int>(items_.size()); }
  int GetCurSel() const { return selected_; }
  const CPaneTabItem& Item(int index) const { return *items_[index]; }
  const CPaneTabLayout& Layout() const { return layout_; }
  HWND ToolTip() const { return tooltip_; }

 protected:
  void OnCreate() override;
  void OnDestroy() override;
  void OnSize(SIZE /*client*/) override;
  void OnTimer(UINT_PTR id) override;
  MessageResult OnNotify(NMHDR& header) override;
  MessageResult OnMessage(const WindowMessage& message) override;
  void OnPaint(CCanvas& canvas, const RECT& client) override;

 private:
  void OnSettingChange();
  void UpdateFonts();
  void UpdateBackground();
  void CreateToolTip();
  void SetButtonTool(int id, const RECT& rect, bool add);
  void UpdateToolRects();
  void OnStyleChanged(DWORD old_style, DWORD new_style);
  MessageResult OnMouseMessage(const WindowMessage& message);
  void OnButtonDown(POINT point, bool left);
  void OnLButtonUp(POINT point);
  void OnMouseMove(POINT point);
  void OnMouseLeave();
  // False when the row cannot move that way.
  bool ScrollBy(PaneTabPart button);
  static UINT_PTR ScrollTimer(PaneTabPart button);
  void SetHotTab(int index);
  PaneTabHit HitTest(POINT point) const;
  void InvalidatePart(PaneTabPart part) const;
  LRESULT NotifyItem(int code, int item, POINT point) const;
  LRESULT NotifySelection(int code, int old_item, int new_item) const;
  UINT RepeatInterval() const;

  // Drawing, in pane_tab_bar_draw.cpp.
  LRESULT CustomDraw(HDC dc, DWORD stage, const RECT& rect, int item, UINT state) const;
  void DrawBackground(HDC dc, const RECT& client) const;
  void DrawItemNotify(HDC dc, int index, LRESULT answer) const;
  void DrawItem(HDC dc, int index) const;
  void DrawButtons(HDC dc) const;
  void DrawButton(HDC dc, PaneTabPart part, bool usable) const;

  std::vector<std::unique_ptr<CPaneTabItem>> items_;
  CPaneTabLayout layout_;
  int selected_ = -1;
  int hot_tab_ = -1;
  CScopedFont font_;
  CScopedFont selected_font_;
  CScopedBrush background_;
  COLORREF inactive_text_ = GetSysColor(COLOR_GRAYTEXT);
  int text_offset_ = 0;
  int scroll_step_ = 40;
  int repeat_speed_ = 2;  // 1 to 3, faster and faster; 0 for no repeat
  bool layout_enabled_ = true;
  bool tracking_leave_ = false;
  PaneTabPart hot_part_ = PaneTabPart::kNone;
  PaneTabPart pressed_part_ = PaneTabPart::kNone;
  PaneTabPart mouse_part_ = PaneTabPart::kNone;
  CWindow tooltip_;
};
