#pragma once

#include "base/win/windows.h"

// A key pressed while a tab strip, or a control on its page, has the keyboard focus.
struct TabKeyPress {
  UINT key = 0;
  bool control = false;
  bool shift = false;
  // The strip itself has the focus, rather than a control on the page.
  bool on_strip = false;
};

// Which tab a key shows, as on every property sheet: on the strip the arrows move one tab and stop
// at the ends, Home and End go to the ends; anywhere on the strip or its page Ctrl+Tab and
// Ctrl+PageDown go to the next tab and Ctrl+Shift+Tab and Ctrl+PageUp to the one before, going
// round. `selected` is -1 when no tab is. Returns -1 when the key changes nothing.
int TabStrip_TabForKey(const TabKeyPress& press, int selected, int count);
