#pragma once

#include "base/win/windows.h"

// The colours of the program's flat menus, which its toolbar buttons share.
struct MenuColors {
  COLORREF background;
  COLORREF column;     // the icon column, and the bars
  COLORREF separator;  // the column's colour, unless that is too close to the background
  COLORREF selection_fill;
  COLORREF selection_border;
  COLORREF icon_shadow;
  COLORREF border;
  COLORREF disabled_text;
  COLORREF text;
  COLORREF selected_text;
  COLORREF button_text;
  COLORREF menu_text;
};

// The colour of a separator line on the background: the column's where the eye tells it from the
// background, else one towards the text.
COLORREF Ui_SeparatorColor(COLORREF column, COLORREF background, COLORREF text);
// From the system colours, for a screen of this depth: palette screens get the plain ones.
MenuColors Ui_ComputeMenuColors(int bits_per_pixel);
// Recomputes the process-wide set for the screen.
void Ui_UpdateMenuColors();
// The process-wide set, computed on first use.
MenuColors Ui_MenuColors();
// Recomputes the colours; when `rebar`, or else the command bar's parent, is a rebar, its bands
// get them: the command bar's band loses its gripper, every other band takes the column colour.
void Ui_ApplyRebarColors(HWND command_bar, HWND rebar = nullptr);
