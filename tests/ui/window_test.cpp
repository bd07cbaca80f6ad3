#include "ui/window.h"

#include <gtest/gtest.h>

#include "ui/draw/drawing.h"
#include "ui/fields.h"
#include "ui/file_dialog.h"
#include "ui/message_loop.h"
#include "ui/resizer.h"
#include "ui/screen_fit.h"
#include "ui/scroll_view.h"
#include "ui/splitter.h"
#include "ui/viewport.h"

namespace {

constexpr UINT kProbe = WM_APP;

class CProbe : public CWindow {
 public:
  CProbe() { CreateWith({.bounds = {0, 0, 200, 100}, .style = WS_POPUP}); }

  std::function<void()> on_probe;
  int final_messages = 0;

 protected:
  MessageResult OnMessage(const WindowMessage& message) override {
    if (message.id != kProbe) return CWindow::OnMessage(message);
    std::function<void()>{on_probe}();
    return 7;
  }
  void OnFinalMessage() override { ++final_messages; }
};

TEST(Window, FinalMessageWaitsForTheRunningHandler) {
  CProbe probe;
  probe.on_probe = [&] {
    probe.Destroy();
    EXPECT_EQ(probe.final_messages, 0);
  };
  EXPECT_EQ(probe.Send(kProbe), 7);
  EXPECT_EQ(probe.final_messages, 1);
  EXPECT_EQ(probe.Handle(), nullptr);
}

TEST(Window, ObjectMayGoInsideItsHandler) {
  auto probe = std::make_unique<CProbe>();
  const CWindowRef window = probe->Handle();
  probe->on_probe = [&] { probe.reset(); };
  EXPECT_EQ(window.Send(kProbe), 7);
  EXPECT_FALSE(IsWindow(window));
}

TEST(Window, SubclassedWindowOutlivesItsObjects) {
  CProbe parent;
  const CWindowRef edit =
      CreateWindowW(L"Edit", L"text", WS_CHILD, 0, 0, 9, 9, parent, nullptr, nullptr, nullptr);
  for (int i = 0; i < 2; ++i) {
    CWindow first, second;
    EXPECT_TRUE(first.Subclass(edit));
    EXPECT_FALSE(second.Subclass(edit));
  }
  EXPECT_EQ(edit.Text(), L"text");
}

TEST(MessageLoop, HoldsQuitBackUntilTheWorkerHasEnded) {
  CProbe probe;
  probe.on_probe = [] { PostQuitMessage(5); };
  bool finished = false;
  EXPECT_TRUE(Ui_RunOnWorker([&] {
    probe.Send(kProbe);
    Sleep(50);
    finished = true;
  }));
  EXPECT_TRUE(finished);
  EXPECT_EQ(Ui_RunMessageLoop(), 5);
}

TEST(Resizer, FollowsGrowthButNeverShrinks) {
  CProbe dialog;
  CWindow list, button;
  list.CreateChild(dialog, {10, 10, 190, 60}, 1);
  button.CreateChild(dialog, {150, 70, 190, 90}, 2);
  const ResizeRule rules[] = {{1, kSizeX | kSizeY}, {2, kMoveX | kMoveY}};
  CResizer resizer;
  resizer.Init(dialog, rules);
  dialog.Resize({300, 50});
  resizer.Layout();
  EXPECT_EQ(list.Bounds().right, 290);
  EXPECT_EQ(list.Bounds().bottom, 60);
  EXPECT_EQ(button.Bounds().left, 250);
  EXPECT_EQ(button.Bounds().top, 70);
}

TEST(ScrollView, ReachesPositionsBeyondSixteenBits) {
  struct View : CScrollView {
    void OnPaint(CCanvas&, const RECT&) override {}
  } view;
  CProbe parent;
  view.CreateChild(parent, {0, 0, 100, 100});
  view.SetScrollSize({0, 1'000'000});
  view.Send(WM_VSCROLL, SB_BOTTOM);
  EXPECT_EQ(view.ScrollOffset().y, 999'900);
  view.SetScrollSize({0, 50});
  EXPECT_EQ(view.ScrollOffset().y, 0);
}

// A window that needs at least `minimum`, and counts the commands that reach it.
class CSizedPane : public CWindow {
 public:
  explicit CSizedPane(SIZE minimum) : minimum_(minimum) {}

  int commands = 0;

 protected:
  MessageResult OnMessage(const WindowMessage& message) override {
    if (message.id == WM_GETMINMAXINFO) {
      message.Record<MINMAXINFO>().ptMinTrackSize = {minimum_.cx, minimum_.cy};
      return 0;
    }
    if (message.id == WM_COMMAND) ++commands;
    return CWindow::OnMessage(message);
  }

 private:
  SIZE minimum_;
};

TEST(Viewport, KeepsTheChildsMinimumAndScrollsToTheRest) {
  CSizedPane parent({0, 0});
  parent.CreateWith({.bounds = {0, 0, 400, 400}, .style = WS_POPUP});
  CViewport viewport;
  viewport.CreateChild(parent, {0, 0, 200, 100});
  CSizedPane page({300, 250});
  page.CreateChild(parent);
  viewport.SetChild(page);
  EXPECT_EQ(page.Parent(), viewport.Handle());
  EXPECT_GE(Rect_Width(page.Bounds()), 300);
  EXPECT_EQ(Rect_Height(page.Bounds()), 250);
  viewport.Send(WM_VSCROLL, SB_BOTTOM);
  EXPECT_EQ(page.Bounds().bottom, viewport.ClientRect().bottom) << "the end comes into view";

  // Larger than the minimum, the child fills the viewport and nothing scrolls.
  viewport.Resize({500, 400});
  EXPECT_EQ(Rect_Size(page.Bounds()).cx, 500);
  EXPECT_EQ(page.Bounds().top, 0);
  page.Send(WM_COMMAND, MAKEWPARAM(7, BN_CLICKED), 0);
  viewport.Send(WM_COMMAND, MAKEWPARAM(7, BN_CLICKED), 0);
  EXPECT_EQ(parent.commands, 1) << "the child's commands go on to the parent";
}

TEST(Splitter, NeedsWhatItsPanesNeed) {
  CProbe parent;
  for (const auto direction : {CSplitter::Direction::kSideBySide, CSplitter::Direction::kStacked}) {
    CSplitter splitter(direction);
    splitter.CreateChild(parent, {0, 0, 100, 100});
    CSizedPane first({120, 40}), second({80, 90});
    first.CreateChild(splitter);
    second.CreateChild(splitter);
    splitter.SetPanes(first, second);
    splitter.SetMinimumPaneSize(100);
    MINMAXINFO limits = {};
    splitter.Send(WM_GETMINMAXINFO, 0, &limits);
    const bool stacked = direction == CSplitter::Direction::kStacked;
    // Across the bar the larger of each pane's minimum and the splitter's own counts.
    EXPECT_EQ(limits.ptMinTrackSize.x, stacked ? 120 : 120 + 100 + CSplitter::kBarSize);
    EXPECT_EQ(limits.ptMinTrackSize.y, stacked ? 100 + 100 + CSplitter::kBarSize : 90);
  }
}

TEST(Fields, ReadLeadingNumbersAndIgnoreBlanks) {
  CProbe dialog;
  CWindow field;
  field.CreateChild(dialog, {}, 1);
  for (const auto& [text, value] : {std::pair{L" +1 2.5mm", 12.5}, {L"-3,5", -3}, {L"nan", 0}}) {
    field.SetText(text);
    EXPECT_EQ(Ui_GetDlgItemReal(dialog, 1), value);
    EXPECT_EQ(Ui_GetDlgItemInt(dialog, 1), static_cast<int>(value));
  }
  field.SetText(L"0.1");
  for (int i = 0; i < 2; ++i) Ui_StepDlgItemReal(dialog, 1, -1, 1);
  EXPECT_EQ(field.Text(), L"0.0");
}

TEST(FileDialog, SplitsAnswersAndBuildsFilters) {
  using Paths = std::vector<std::wstring>;
  EXPECT_EQ(CFileDialogEx::SplitAnswer(L"C:\\Docs\\a.pdf\0"), Paths{L"C:\\Docs\\a.pdf"});
  EXPECT_EQ(CFileDialogEx::SplitAnswer(L"C:\\\0a\0b\0"), (Paths{L"C:\\a", L"C:\\b"}));
  EXPECT_EQ(CFileDialogEx::FilterFor(L"scan.TIFF").name, L"TIFF Files (*.tiff)");
}

TEST(Drawing, GradientStartsWithItsFirstColourAndStaysInside) {
  const CCanvas canvas({1, 3});
  Ui_FillGradient(canvas, {0, 0, 1, 2}, RGB(200, 0, 0), RGB(0, 0, 200), true);
  EXPECT_EQ(canvas.Pixels()[0], 0xC80000u);
  EXPECT_EQ(canvas.Pixels()[1], 0x640064u);
  EXPECT_EQ(canvas.Pixels()[2], 0u);
}

}  // namespace

TEST(Geometry, OffsetToShowMovesTheLeastAndStaysInTheContent) {
  struct Case {
    const char* name;
    LONG offset;
    LONG low, high;
    LONG expected;
  };
  // A view of 100 onto 400.
  const Case cases[] = {
      {"shown already", 50, 60, 120, 50},
      {"below the view", 0, 150, 180, 80},
      {"above the view", 200, 120, 150, 120},
      {"larger than the view shows its start", 0, 150, 300, 150},
      {"past the end stops at the end", 0, 390, 420, 300},
      {"before the start stops at the start", 100, -10, 20, 0},
  };
  for (const Case& c : cases) {
    const POINT shown = Rect_OffsetToShow({c.offset, c.offset}, {100, 100}, {400, 400},
                                          {c.low, c.low, c.high, c.high});
    EXPECT_EQ(shown.x, c.expected) << c.name;
    EXPECT_EQ(shown.y, c.expected) << c.name;
  }
}

TEST(Viewport, ScrollsTheFocusedControlIntoView) {
  CSizedPane parent({0, 0});
  parent.CreateWith({.bounds = {0, 0, 400, 400}, .style = WS_POPUP | WS_VISIBLE});
  CViewport viewport;
  viewport.CreateChild(parent, {0, 0, 200, 100});
  CSizedPane page({200, 600});
  page.CreateChild(parent);
  viewport.SetChild(page);
  const CWindowRef low = CreateWindowW(L"Button", L"low", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 10,
                                       500, 80, 20, page, nullptr, nullptr, nullptr);
  const CWindowRef high = CreateWindowW(L"Button", L"high", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 10,
                                        10, 80, 20, page, nullptr, nullptr, nullptr);
  const auto pump = [] {
    for (MSG message; PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE);) {
      DispatchMessageW(&message);
    }
  };
  low.Focus();
  pump();
  const RECT shown = viewport.ClientRect();
  RECT place = low.ScreenRect();
  MapWindowPoints(nullptr, viewport, reinterpret_cast<POINT*>(&place), 2);
  EXPECT_GE(place.top, shown.top);
  EXPECT_LE(place.bottom, shown.bottom) << "scrolled down to the control";
  high.Focus();
  pump();
  EXPECT_EQ(viewport.ScrollOffset().y, 6) << "back up, with room for the focus rectangle";
  DestroyWindow(low);
  DestroyWindow(high);
}

namespace {

// A fixed-size window that scrolls its controls as a dialog does where it is larger than the
// screen.
class CFittedPane : public CWindow {
 public:
  CScreenFit fit;

 protected:
  MessageResult OnMessage(const WindowMessage& message) override {
    if (fit.OnMessage(message.id, message.wparam, message.lparam)) return 0;
    return CWindow::OnMessage(message);
  }
};

CWindowRef AddButton(HWND parent, int id, const RECT& bounds) {
  return CreateWindowW(L"Button", L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP, bounds.left, bounds.top,
                       Rect_Width(bounds), Rect_Height(bounds), parent,
                       reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
}

void Pump() {
  for (MSG message; PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE);) DispatchMessageW(&message);
}

}  // namespace

TEST(ScreenFit, KeepsATallWindowOnTheScreenWithItsButtonRowInSight) {
  MONITORINFO monitor = {sizeof(monitor)};
  GetMonitorInfoW(MonitorFromPoint({}, MONITOR_DEFAULTTOPRIMARY), &monitor);
  const SIZE work = Rect_Size(monitor.rcWork);
  const int tall = work.cy + 600;
  CFittedPane pane;
  pane.CreateWith({.bounds = {0, 0, 300, tall}, .style = WS_POPUP | WS_VISIBLE});
  const CWindowRef top = AddButton(pane, 10, {10, 10, 90, 30});
  const CWindowRef low = AddButton(pane, 11, {10, tall - 120, 90, tall - 100});
  // Reaches into the button row's band once scrolled, and must not cover the row there.
  const CWindowRef long_one = AddButton(pane, 12, {100, 10, 200, tall - 60});
  const CWindowRef ok = AddButton(pane, IDOK, {120, tall - 40, 200, tall - 20});
  AddButton(pane, IDCANCEL, {210, tall - 40, 290, tall - 20});
  pane.fit.Init(pane);

  ASSERT_TRUE(pane.fit.IsActive());
  EXPECT_LE(Rect_Height(pane.ScreenRect()), work.cy);
  const RECT client = pane.ClientRect();
  const RECT ok_place = ok.Bounds();
  EXPECT_EQ(client.bottom - ok_place.bottom, 20) << "the row keeps its distance to the bottom";

  low.Focus();
  Pump();
  const RECT low_place = low.Bounds();
  EXPECT_GE(low_place.top, 0);
  EXPECT_LE(low_place.bottom, ok_place.top) << "scrolled to the control, above the row";
  POINT on_ok = {(ok_place.left + ok_place.right) / 2, (ok_place.top + ok_place.bottom) / 2};
  ClientToScreen(pane, &on_ok);
  EXPECT_EQ(WindowFromPoint(on_ok), ok.Handle()) << "a scrolled control under the row is clipped";
  EXPECT_NE(long_one.Bounds().bottom, tall - 60);

  top.Focus();
  Pump();
  EXPECT_EQ(top.Bounds().top, 4) << "back up, with room for the focus rectangle";
}

TEST(ScreenFit, LeavesAWindowThatFitsAsItIs) {
  CFittedPane pane;
  pane.CreateWith({.bounds = {0, 0, 300, 200}, .style = WS_POPUP | WS_VISIBLE});
  const CWindowRef ok = AddButton(pane, IDOK, {120, 160, 200, 180});
  pane.fit.Init(pane);
  EXPECT_FALSE(pane.fit.IsActive());
  EXPECT_EQ(Rect_Height(pane.ScreenRect()), 200);
  EXPECT_EQ(ok.Bounds().top, 160);
}
