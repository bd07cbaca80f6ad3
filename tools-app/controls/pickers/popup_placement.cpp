#include "tools-app/controls/pickers/popup_placement.h"

#include <algorithm>

RECT Ui_PlacePopup(const RECT& anchor, SIZE size, const RECT& area) {
  const bool above = anchor.bottom + size.cy > area.bottom && anchor.top - size.cy >= area.top;
  const LONG top = above ? anchor.top - size.cy : anchor.bottom;
  return Rect_At(std::max(area.left, std::min(anchor.left, area.right - size.cx)),
                 std::max(area.top, std::min(top, area.bottom - size.cy)), size.cx, size.cy);
}

RECT Ui_PlacePopup(CWindowRef anchor, SIZE size) {
  MONITORINFO monitor = {sizeof(monitor)};
  GetMonitorInfoW(MonitorFromWindow(anchor, MONITOR_DEFAULTTONEAREST), &monitor);
  return Ui_PlacePopup(anchor.ScreenRect(), size, monitor.rcWork);
}
