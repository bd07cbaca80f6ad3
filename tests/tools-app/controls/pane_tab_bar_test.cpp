#include <gtest/gtest.h>

#include "tools-app/controls/basic/wait_animation.h"
#include "tools-app/controls/info_pane/pane_tab_bar.h"

namespace {

constexpr DWORD kPaneStyle = kPaneTabScrolls | kPaneTabFlatEdge;
constexpr RECT kNarrow = {0, 0, 150, 22};

std::array<LONG, 4> Edges(const RECT& rect) {
  return {rect.left, rect.top, rect.right, rect.bottom};
}

// Ten tabs of 14 pixels each: 5 + 10 * (14 + 2 * 4 + 2 * 3) = 285 pixels of row.
CPaneTabLayout TenTabs(const RECT& client = kNarrow, DWORD style = kPaneStyle) {
  CPaneTabLayout layout;
  const std::vector<int> widths(10, 14);
  layout.Lay(client, style, widths, 0);
  return layout;
}

TEST(PaneTabLayout, ScrollsInStepsUntilTheLastTabShows) {
  CPaneTabLayout layout = TenTabs();
  EXPECT_EQ(Edges(layout.right_button), Edges({131, 3, 146, 18}));
  EXPECT_EQ(Edges(layout.left_button), Edges({116, 3, 131, 18}));
  EXPECT_EQ(Edges(layout.tab_area), Edges({2, 0, 116, 22}));
  EXPECT_TRUE(layout.can_scroll_right);
  EXPECT_FALSE(layout.can_scroll_left);
  EXPECT_FALSE(layout.Scroll(PaneTabPart::kScrollLeft, 40));

  ASSERT_TRUE(layout.Scroll(PaneTabPart::kScrollRight, 40));
  EXPECT_EQ(layout.offset, -40);
  EXPECT_TRUE(layout.can_scroll_left);
  int steps = 1;
  while (layout.Scroll(PaneTabPart::kScrollRight, 40)) ++steps;
  EXPECT_EQ(steps, 5);
  EXPECT_EQ(layout.ShiftedTab(9).right, layout.tab_area.right - CPaneTabLayout::kMargin);
  EXPECT_FALSE(layout.can_scroll_right);

  // Wider again: the row follows the right edge back, and then no longer scrolls at all.
  const std::vector<int> widths(10, 14);
  layout.Lay({0, 0, 250, 22}, kPaneStyle, widths, 0);
  EXPECT_EQ(layout.ShiftedTab(9).right, layout.tab_area.right - CPaneTabLayout::kMargin);
  layout.Lay({0, 0, 400, 22}, kPaneStyle, widths, 0);
  EXPECT_EQ(layout.offset, 0);
  EXPECT_FALSE(layout.can_scroll_left || layout.can_scroll_right);
}

TEST(PaneTabLayout, ATabScrolledIntoViewHasRoomBesideIt) {
  CPaneTabLayout layout = TenTabs();
  layout.ScrollIntoView(6);
  EXPECT_EQ(layout.ShiftedTab(6).right, layout.tab_area.right - 20);
  layout.ScrollIntoView(2);
  EXPECT_EQ(layout.ShiftedTab(2).left, layout.tab_area.left + 20);
  layout.ScrollIntoView(0);
  layout.UpdateScrollState();
  EXPECT_EQ(layout.offset, 0);
}

TEST(PaneTabLayout, ButtonsAndTabsAreFoundWhereTheyAre) {
  const CPaneTabLayout layout = TenTabs(kNarrow, kPaneStyle | kPaneTabCloseButton);
  EXPECT_EQ(Edges(layout.close_button), Edges({131, 3, 146, 18}));
  EXPECT_EQ(layout.right_button.right, layout.close_button.left);
  const struct {
    POINT point;
    int index;
    PaneTabPart part;
  } cases[] = {
      {{138, 10}, -1, PaneTabPart::kClose},      {{120, 10}, -1, PaneTabPart::kScrollRight},
      {{105, 10}, -1, PaneTabPart::kScrollLeft}, {{6, 10}, 0, PaneTabPart::kTabs},
      {{40, 10}, 1, PaneTabPart::kTabs},         {{3, 10}, -1, PaneTabPart::kTabs},
      {{148, 10}, -1, PaneTabPart::kNone}};
  for (const auto& [point, index, part] : cases) {
    const PaneTabHit hit = layout.HitTest(point);
    EXPECT_EQ(hit.index, index) << point.x;
    EXPECT_EQ(hit.part, part) << point.x;
  }
}

// Without the scroll style the tabs share the width; the selected one keeps its own.
TEST(PaneTabLayout, TabsThatDoNotFitShareTheWidth) {
  const struct {
    int right;
    std::vector<int> widths;
    int selected;
    std::vector<int> expected;
  } cases[] = {
      {300, {10, 20, 30}, 0, {24, 34, 44}},  // fits: natural widths
      {100, {10, 20, 30}, 0, {24, 29, 37}},  // shared by natural width: 34 * 66 / 78, 44 * 66 / 78
      {200, {0, 200, 10}, 2, {83, 83, 24}},  // the narrow one would drop below 22: even
      {100, {10, 0, 60}, 2, {30, 30, 30}},   // too little left for the others
      {60, {10, 20, 30}, -1, {16, 16, 16}}, {8, {10, 20, 30}, 1, {0, 0, 0}},
  };
  for (const auto& [right, widths, selected, expected] : cases) {
    CPaneTabLayout layout;
    layout.Lay({0, 0, right + 4, 22}, kPaneTabFlatEdge, widths, selected);
    std::vector<int> sized;
    for (const RECT& tab : layout.tabs) sized.push_back(tab.right - tab.left);
    EXPECT_EQ(sized, expected) << right << " " << selected;
    EXPECT_EQ(layout.tabs[0].left, CPaneTabLayout::kMargin);
  }
}

// Records what the bar tells its parent, and answers as told.
class CTabParent : public CWindow {
 public:
  CTabParent() { CreateWith({.bounds = {0, 0, 200, 60}, .style = WS_POPUP}); }

  std::vector<int> codes;
  std::vector<int> items;
  int veto_code = 0;

 protected:
  MessageResult OnNotify(NMHDR& header) override {
    const int code = static_cast<int>(header.code);
    if (code == static_cast<int>(NM_CUSTOMDRAW)) return 0;
    codes.push_back(code);
    const bool selection = code == kPaneTabChanged || code == kPaneTabChanging;
    items.push_back(selection ? reinterpret_cast<PaneTabSelection&>(header).new_item
                              : reinterpret_cast<PaneTabNotice&>(header).item);
    return code == veto_code ? 1 : 0;
  }
};

class PaneTabBar : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(bar_.CreateChild(parent_, {0, 0, 150, 22}, 1,
                                 kChildStyle | kPaneStyle | kPaneTabCloseButton));
  }

  void Add(const wchar_t* text, const wchar_t* tooltip = L"") {
    bar_.InsertItem(-1, std::make_unique<CPaneTabItem>(text, tooltip), false, true);
  }

  void Press(UINT message, POINT at) { bar_.Send(message, 0, MAKELPARAM(at.x, at.y)); }

  CTabParent parent_;
  CPaneTabBar bar_;
};

TEST_F(PaneTabBar, SelectsItsFirstItemAndLetsTheParentVeto) {
  EXPECT_EQ(bar_.InsertItem(0, nullptr, true, true), -1);
  Add(L"1");
  Add(L"2");
  Add(L"3");
  EXPECT_EQ(parent_.codes, (std::vector<int>{kPaneTabInserted, kPaneTabChanging, kPaneTabChanged,
                                             kPaneTabInserted, kPaneTabInserted}));
  EXPECT_EQ(bar_.GetCurSel(), 0);
  // Before the selection: the selected index moves with its item.
  bar_.InsertItem(0, std::make_unique<CPaneTabItem>(L"0"), false, true);
  EXPECT_EQ(bar_.GetCurSel(), 1);

  bar_.Send(WM_KEYDOWN, VK_LEFT);
  bar_.Send(WM_KEYDOWN, VK_LEFT);
  EXPECT_EQ(bar_.GetCurSel(), 0);
  parent_.codes.clear();
  bar_.Send(WM_KEYDOWN, VK_RIGHT);
  EXPECT_EQ(parent_.codes, (std::vector<int>{kPaneTabChanging, kPaneTabChanged}));
  EXPECT_EQ(bar_.SetCurSel(9, true), 1);

  parent_.veto_code = kPaneTabChanging;
  EXPECT_EQ(bar_.SetCurSel(3, true), -1);
  EXPECT_EQ(bar_.GetCurSel(), 1);
  parent_.veto_code = NM_CLICK;
  Press(WM_LBUTTONDOWN, {10, 10});
  EXPECT_EQ(bar_.GetCurSel(), 1);
}

TEST_F(PaneTabBar, DeletingAllItemsEndsAlsoWhenTheParentKeepsSome) {
  for (const wchar_t* text : {L"1", L"2", L"3"}) Add(text);
  parent_.codes.clear();
  parent_.items.clear();
  parent_.veto_code = kPaneTabDeleting;
  bar_.DeleteAllItems(true);
  EXPECT_EQ(bar_.Count(), 3);
  EXPECT_EQ(bar_.GetCurSel(), -1);
  EXPECT_EQ(parent_.items, (std::vector{0, 1, 2}));

  parent_.veto_code = 0;
  bar_.DeleteAllItems(true);
  EXPECT_EQ(bar_.Count(), 0);
  EXPECT_EQ(bar_.Layout().offset, 0);
}

TEST_F(PaneTabBar, ToolTipsShowTheItemsTextUnlessItHasItsOwn) {
  Add(L"1");
  Add(L"2", L"Second page");
  const auto text = [&](int id) {
    NMTTDISPINFOW info = {{bar_.ToolTip(), static_cast<UINT_PTR>(id), TTN_GETDISPINFOW}};
    bar_.Send(WM_NOTIFY, 0, &info);
    return std::wstring(info.lpszText ? info.lpszText : L"");
  };
  EXPECT_EQ(text(1), L"1");
  EXPECT_EQ(text(2), L"Second page");
  EXPECT_EQ(text(3), L"");
  EXPECT_EQ(SendMessageW(bar_.ToolTip(), TTM_GETTOOLCOUNT, 0, 0), 5);
  // Without the scroll style its two tools go, and the row goes back to the start.
  bar_.ModifyStyle(kPaneTabScrolls, 0);
  EXPECT_EQ(SendMessageW(bar_.ToolTip(), TTM_GETTOOLCOUNT, 0, 0), 3);
}

TEST_F(PaneTabBar, TheCloseButtonAndTheScrollButtonsAnswerTheMouse) {
  for (int i = 1; i <= 10; ++i) Add(std::to_wstring(i).c_str());
  const RECT close = bar_.Layout().close_button;
  const POINT on_close = {close.left + 7, close.top + 7};
  parent_.codes.clear();
  parent_.items.clear();
  Press(WM_LBUTTONDOWN, on_close);
  Press(WM_MOUSEMOVE, {0, 0});
  Press(WM_LBUTTONUP, {0, 0});
  Press(WM_LBUTTONDOWN, on_close);
  Press(WM_MOUSEMOVE, on_close);
  Press(WM_LBUTTONUP, on_close);
  EXPECT_EQ(parent_.codes, (std::vector<int>{kPaneTabCloseClick}));
  EXPECT_EQ(parent_.items, (std::vector{0}));

  const RECT right = bar_.Layout().right_button;
  Press(WM_MOUSEMOVE, {right.left + 7, right.top + 7});
  Press(WM_LBUTTONDOWN, {right.left + 7, right.top + 7});
  EXPECT_EQ(bar_.Layout().offset, -40);
  Press(WM_LBUTTONUP, {right.left + 7, right.top + 7});
  EXPECT_EQ(bar_.Layout().offset, -40);

  // Held, it repeats until the row ends.
  Press(WM_LBUTTONDOWN, {right.left + 7, right.top + 7});
  for (const DWORD start = GetTickCount(); GetTickCount() - start < 1500;) {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
    Sleep(5);
  }
  EXPECT_FALSE(bar_.Layout().can_scroll_right);
  EXPECT_EQ(bar_.Layout().ShiftedTab(9).right,
            bar_.Layout().tab_area.right - CPaneTabLayout::kMargin);
  Press(WM_LBUTTONUP, {right.left + 7, right.top + 7});
}

TEST(WaitAnimation, StartsOnlyWithAWindowAndStopsWithIt) {
  CWaitAnimation animation;
  EXPECT_FALSE(animation.Start(10));
  ASSERT_TRUE(animation.CreateWith({.bounds = CWaitAnimation::kUsualBounds, .style = WS_POPUP}));
  EXPECT_TRUE(animation.Start(10));
  Sleep(50);
  animation.Destroy();
  // Ticks posted before the window went find no window.
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
}

}  // namespace
