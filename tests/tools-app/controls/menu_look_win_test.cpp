#include <gtest/gtest.h>

#include "tools-app/controls/basic/menu_shadow.h"

namespace {

using Side = CMenuShadow::Side;

TEST(MenuShadow, DarkestNextToTheMenuAndFadingAtTheEnds) {
  constexpr SIZE kRight = {5, 40};
  constexpr SIZE kBottom = {60, 5};
  // Right strip: column 0 touches the menu; the top five rows fade in.
  const int right[][3] = {{0, 10, 26}, {1, 10, 24}, {4, 10, 18},
                          {0, 0, 18},  {0, 4, 26},  {2, 2, 18}};
  for (const auto& [x, y, divisor] : right) {
    EXPECT_EQ(CMenuShadow::Divisor(Side::kRight, {x, y}, kRight), divisor) << x << "," << y;
  }
  // Bottom strip: row 0 touches the menu, the last row is the outermost.
  const int bottom[][3] = {{30, 0, 24}, {30, 4, 16}, {0, 0, 18},  {4, 0, 24},
                           {54, 0, 21}, {58, 0, 18}, {59, 0, 16}, {59, 4, 16}};
  for (const auto& [x, y, divisor] : bottom) {
    EXPECT_EQ(CMenuShadow::Divisor(Side::kBottom, {x, y}, kBottom), divisor) << x << "," << y;
  }
}

TEST(MenuShadow, StripsLieBesideAndBelowTheMenu) {
  const RECT right = CMenuShadow::StripOf({100, 100, 200, 160}, Side::kRight);
  const RECT bottom = CMenuShadow::StripOf({100, 100, 200, 160}, Side::kBottom);
  EXPECT_EQ((std::array{right.left, right.top, right.right, right.bottom}),
            (std::array<LONG, 4>{200, 105, 205, 160}));
  EXPECT_EQ((std::array{bottom.left, bottom.top, bottom.right, bottom.bottom}),
            (std::array<LONG, 4>{105, 160, 205, 165}));
}

}  // namespace
