#include "tools-app/controls/basic/tab_keys.h"

#include <gtest/gtest.h>

namespace {

struct TabKeyCase {
  const char* name;
  TabKeyPress press;
  int selected;
  int expected;
};

constexpr int kCount = 4;

TEST(TabKeys, ShowTheTabThatAPropertySheetWould) {
  const TabKeyCase cases[] = {
      {"Down moves on", {VK_DOWN, false, false, true}, 1, 2},
      {"Right moves on", {VK_RIGHT, false, false, true}, 0, 1},
      {"Up moves back", {VK_UP, false, false, true}, 2, 1},
      {"Left stops at the first", {VK_LEFT, false, false, true}, 0, -1},
      {"Down stops at the last", {VK_DOWN, false, false, true}, 3, -1},
      {"Down with none selected takes the first", {VK_DOWN, false, false, true}, -1, 0},
      {"Up with none selected takes none", {VK_UP, false, false, true}, -1, -1},
      {"Home", {VK_HOME, false, false, true}, 2, 0},
      {"End", {VK_END, false, false, true}, 1, 3},
      {"End on the last changes nothing", {VK_END, false, false, true}, 3, -1},
      {"the arrows belong to the page's controls", {VK_DOWN, false, false, false}, 1, -1},
      {"Ctrl+Tab", {VK_TAB, true, false, false}, 1, 2},
      {"Ctrl+Tab goes round", {VK_TAB, true, false, false}, 3, 0},
      {"Ctrl+Shift+Tab goes round", {VK_TAB, true, true, true}, 0, 3},
      {"Ctrl+PageDown", {VK_NEXT, true, false, false}, 2, 3},
      {"Ctrl+PageUp", {VK_PRIOR, true, false, false}, 2, 1},
      {"Ctrl+Shift+Tab with none selected takes the last", {VK_TAB, true, true, false}, -1, 3},
      {"Tab alone moves the focus", {VK_TAB, false, false, true}, 1, -1},
      {"PageDown alone belongs to the control", {VK_NEXT, false, false, false}, 1, -1},
  };
  for (const TabKeyCase& c : cases) {
    EXPECT_EQ(TabStrip_TabForKey(c.press, c.selected, kCount), c.expected) << c.name;
  }
}

TEST(TabKeys, OneTabOrNoneNeverChanges) {
  EXPECT_EQ(TabStrip_TabForKey({VK_TAB, true, false, false}, 0, 1), -1);
  EXPECT_EQ(TabStrip_TabForKey({VK_HOME, false, false, true}, -1, 0), -1);
  EXPECT_EQ(TabStrip_TabForKey({VK_TAB, true, false, false}, -1, 0), -1);
}

}  // namespace
