#include "tools-app/controls/basic/tab_keys.h"

namespace {

// Ctrl with Tab or a page key: +1 forward, -1 back, 0 for any other key.
int RoundStep(const TabKeyPress& press) {
  if (!press.control) return 0;
  if (press.key == VK_TAB) return press.shift ? -1 : 1;
  if (press.key == VK_NEXT) return 1;
  if (press.key == VK_PRIOR) return -1;
  return 0;
}

int StripTarget(UINT key, int selected, int count) {
  switch (key) {
    case VK_HOME:
      return 0;
    case VK_END:
      return count - 1;
    case VK_LEFT:
    case VK_UP:
      return selected > 0 ? selected - 1 : -1;
    case VK_RIGHT:
    case VK_DOWN:
      return selected + 1 < count ? selected + 1 : -1;
    default:
      return -1;
  }
}

}  // namespace

int TabStrip_TabForKey(const TabKeyPress& press, int selected, int count) {
  if (count <= 0) return -1;
  int target = -1;
  if (const int step = RoundStep(press)) {
    target = selected < 0 ? (step > 0 ? 0 : count - 1) : (selected + step + count) % count;
  } else if (press.on_strip) {
    target = StripTarget(press.key, selected, count);
  }
  return target == selected ? -1 : target;
}
