#include "tools-app/controls/basic/group_box.h"

#include <gtest/gtest.h>

#include "ui/draw/drawing.h"

namespace {

// A group box on a plain window, painted through WM_PRINTCLIENT.
class GroupBox : public testing::Test {
 protected:
  GroupBox() {
    host_.CreateWith({.bounds = {0, 0, 240, 160}, .style = WS_POPUP});
    const HWND box = CreateWindowW(L"BUTTON", L"Caption", WS_CHILD | WS_VISIBLE | BS_GROUPBOX, 0, 0,
                                   200, 120, host_, nullptr, nullptr, nullptr);
    box_.Subclass(box);
    box_.SetFont(static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)));
  }

  CCanvas Paint() {
    CCanvas canvas({200, 120});
    box_.Send(WM_PRINTCLIENT, static_cast<HDC>(canvas), PRF_CLIENT);
    return canvas;
  }

  static COLORREF At(const CCanvas& canvas, int x, int y) {
    const uint32_t pixel = canvas.Pixels()[y * canvas.Size().cx + x];
    return RGB(pixel >> 16 & 0xFF, pixel >> 8 & 0xFF, pixel & 0xFF);
  }

  int LineRow() {
    const CClientDc dc(box_);
    const CScopedSelect font(dc, box_.Font());
    return Ui_MeasureText(dc, L"X").cy / 2;
  }

  CWindow host_;
  CGroupBox box_;
};

TEST_F(GroupBox, FrameIsAShadeOfTheFaceAndLighterWhenDisabled) {
  const COLORREF face = Ui_FaceColor();
  const int line = LineRow();
  EXPECT_EQ(At(Paint(), 100, line), Ui_DarkenColor(face, 20));
  box_.Enable(false);
  EXPECT_EQ(At(Paint(), 100, line), Ui_DarkenColor(face, 10));
}

TEST_F(GroupBox, FilledCaptionHangsAsATabFromTheFrameLine) {
  const COLORREF fill = RGB(250, 240, 200);
  box_.SetFillColor(fill);
  const CCanvas canvas = Paint();
  const int line = LineRow();
  EXPECT_EQ(At(canvas, 100, 60), fill);
  // Above the frame line the tab is the face, and the caption's start is face, not fill.
  EXPECT_EQ(At(canvas, 11, line - 2), Ui_FaceColor());
  EXPECT_EQ(At(canvas, 11, line + 3), Ui_FaceColor());
}

TEST_F(GroupBox, NewTextIsKeptAndTheBoxStaysAGroupBox) {
  box_.SetText(L"Another caption");
  EXPECT_EQ(box_.Text(), L"Another caption");
  EXPECT_EQ(box_.Style() & BS_TYPEMASK, static_cast<DWORD>(BS_GROUPBOX));
}

}  // namespace
