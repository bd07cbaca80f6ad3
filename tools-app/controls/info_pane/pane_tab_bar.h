#pragma once

#include "ui/control.h"

// UiNotify codes, with the old and the new index. The first, in NotifyPhase::kBefore, can be
// vetoed.
enum PaneTabCode : int { kPaneTabChanging = -552, kPaneTabChanged = -551 };

// One flat row of tabs, with two buttons that scroll it.
class CPaneTabBar : public CControl {
 public:
  static int Height() { return GetSystemMetrics(SM_CYHSCROLL) + 5; }

  // Selects the first, without a notification.
  void SetTabs(std::vector<std::wstring> texts);
  int Count() const { return static_cast<int>(texts_.size()); }
  int GetCurSel() const { return selected_; }
  // Scrolls the tab into view. An index without a tab changes nothing.
  void SetCurSel(int index, bool notify);

 protected:
  void OnSize(SIZE /*client*/) override { ScrollTo(offset_); }
  void OnTimer(UINT_PTR id) override;
  MessageResult OnMessage(const WindowMessage& message) override;
  void OnPaint(CCanvas& canvas, const RECT& client) override;

 private:
  RECT TabArea() const;
  RECT TabRect(int index) const;
  // The buttons go by their directions, -1 and 1; 0 is none.
  RECT ButtonRect(int direction) const;
  int ButtonAt(POINT point) const;
  // By the x of the client area; outside the tabs it is -1 or their count.
  int TabAt(int x) const;
  int LargestOffset() const;
  void ScrollTo(int offset);
  void OnButtonDown(POINT point, bool left);
  void DrawTab(HDC dc, int index) const;
  void DrawButton(HDC dc, int direction) const;

  std::vector<std::wstring> texts_;
  std::vector<int> edges_;  // where each tab starts, and where the last one ends
  int selected_ = -1;
  int offset_ = 0;
  int hot_button_ = 0;
  int pressed_button_ = 0;
};
