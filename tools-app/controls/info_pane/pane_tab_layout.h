#pragma once

#include <span>
#include <vector>

#include "base/win/windows.h"

// Window style bits of a pane tab bar.
enum PaneTabStyle : DWORD {
  kPaneTabScrolls = 0x0001,  // tabs keep their natural widths and scroll
  kPaneTabBottom = 0x0002,
  kPaneTabCloseButton = 0x0008,
  kPaneTabHotTrack = 0x0040,
  kPaneTabFlatEdge = 0x0100,
  kPaneTabBoldSelection = 0x2000,
  kPaneTabToolTips = 0x4000,
};

enum class PaneTabPart : int {
  kNone = 0,
  kClose = 1,
  kScrollRight = 2,
  kScrollLeft = 3,
  kTabs = 4,
};

struct PaneTabHit {
  int index = -1;
  PaneTabPart part = PaneTabPart::kNone;
};

// Where the buttons and the tabs of a pane tab bar go. Tab rectangles are in bar coordinates before
// scrolling; `offset`, 0 or negative, shifts them all.
class CPaneTabLayout {
 public:
  static constexpr int kButtonSize = 15;
  static constexpr int kMargin = 5;
  static constexpr int kItemInset = 3;
  static constexpr int kTextInset = 4;
  static constexpr int kLeastTextWidth = 12;
  static constexpr int kRoomBesideSelection = 20;

  // `widths` are the natural widths of the tabs' texts, the selected one's in its own font.
  void Lay(const RECT& client, DWORD style, std::span<const int> widths, int selected);
  // Clamps the offset after it changed, and says which ways the tabs can scroll.
  void UpdateScrollState();
  // Scrolls a scrolling layout so that the tab shows whole, with some room beside it.
  void ScrollIntoView(int index);
  // False when there is nothing to scroll that way.
  bool Scroll(PaneTabPart button, int step);

  RECT ShiftedTab(int index) const;
  // The tab's tooltip area: shifted and cut to the tab area.
  RECT ToolRect(int index) const;
  RECT ButtonRect(PaneTabPart button) const;
  PaneTabHit HitTest(POINT point) const;

  RECT tab_area = {};
  RECT close_button = {};
  RECT left_button = {};
  RECT right_button = {};
  std::vector<RECT> tabs;
  int offset = 0;
  bool scrolls = false;
  bool can_scroll_left = false;
  bool can_scroll_right = false;

 private:
  void KeepRowAtRightEdge();
  void LayNatural(const RECT& client, std::span<const int> widths);
  void Compress(std::span<const int> widths, int selected);
};
