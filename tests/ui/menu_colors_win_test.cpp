#include "ui/draw/menu_colors.h"

#include <gtest/gtest.h>

#include "ui/common_controls.h"
#include "ui/draw/colors.h"
#include "ui/window.h"

namespace {

TEST(MenuColors, PaletteScreensGetThePlainSystemColours) {
  const COLORREF window = GetSysColor(COLOR_WINDOW);
  const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
  const MenuColors plain = Ui_ComputeMenuColors(8);
  EXPECT_EQ(plain.background, window);
  EXPECT_EQ(plain.selection_fill, highlight);
  EXPECT_EQ(plain.selection_border, highlight);
  EXPECT_EQ(plain.icon_shadow, GetSysColor(COLOR_GRAYTEXT));

  const MenuColors mixed = Ui_ComputeMenuColors(32);
  EXPECT_EQ(mixed.background, Ui_MixColors(window, GetSysColor(COLOR_WINDOWTEXT), 3));
  EXPECT_EQ(mixed.column, Ui_MixColors(GetSysColor(COLOR_BTNFACE), window, 20));
  EXPECT_EQ(mixed.selection_border, Ui_MixColors(highlight, window, 50));
  EXPECT_EQ(mixed.selection_fill, highlight);
}

TEST(MenuColors, SeparatorsKeepTheColumnColourWhereItShows) {
  constexpr COLORREF kBlack = RGB(0, 0, 0);
  // {column, background} -> separator
  const COLORREF cases[][3] = {
      {RGB(204, 204, 204), RGB(248, 248, 248), RGB(204, 204, 204)},  // classic: kept
      {RGB(247, 247, 247), RGB(248, 248, 248), RGB(186, 186, 186)},  // light: a darker line
      {RGB(240, 240, 226), RGB(248, 248, 248), RGB(186, 186, 186)},
      {RGB(70, 70, 70), RGB(40, 40, 40), RGB(70, 70, 70)},
  };
  for (const auto& [column, background, separator] : cases) {
    EXPECT_EQ(Ui_SeparatorColor(column, background, kBlack), separator) << std::hex << column;
  }
  const MenuColors colors = Ui_ComputeMenuColors(32);
  EXPECT_EQ(colors.separator, Ui_SeparatorColor(colors.column, colors.background, colors.text));
}

TEST(MenuColors, RebarBandsTakeTheColumnColourAndTheCommandBarLosesItsGripper) {
  const INITCOMMONCONTROLSEX classes = {sizeof(classes), ICC_COOL_CLASSES};
  InitCommonControlsEx(&classes);
  CWindow frame;
  ASSERT_TRUE(frame.CreateWith({.bounds = {0, 0, 300, 100}, .style = WS_POPUP}));
  const HWND rebar = CreateWindowExW(0, REBARCLASSNAMEW, nullptr, WS_CHILD | WS_VISIBLE, 0, 0, 300,
                                     60, frame, nullptr, nullptr, nullptr);
  ASSERT_TRUE(rebar);
  HWND children[2] = {};
  for (HWND& child : children) {
    child =
        CreateWindowW(L"STATIC", nullptr, WS_CHILD, 0, 0, 50, 20, rebar, nullptr, nullptr, nullptr);
    REBARBANDINFOW band = {.cbSize = sizeof(band),
                           .fMask = RBBIM_CHILD | RBBIM_CHILDSIZE | RBBIM_COLORS,
                           .clrFore = kColorBlack,
                           .clrBack = kColorWhite,
                           .hwndChild = child,
                           .cyMinChild = 20};
    SendMessageW(rebar, RB_INSERTBANDW, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&band));
  }

  Ui_ApplyRebarColors(children[0]);
  const auto band = [&](int index) {
    REBARBANDINFOW info = {.cbSize = sizeof(info),
                           .fMask = RBBIM_STYLE | RBBIM_COLORS | RBBIM_CHILD};
    SendMessageW(rebar, RB_GETBANDINFOW, index, reinterpret_cast<LPARAM>(&info));
    return info;
  };
  EXPECT_TRUE(band(0).fStyle & RBBS_NOGRIPPER);
  EXPECT_EQ(band(0).clrBack, kColorWhite);
  EXPECT_FALSE(band(1).fStyle & RBBS_NOGRIPPER);
  EXPECT_EQ(band(1).clrBack, Ui_MenuColors().column);
  EXPECT_EQ(band(1).hwndChild, children[1]);
}

}  // namespace
