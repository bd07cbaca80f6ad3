#pragma once

#include <functional>
#include <optional>

#include "base/win/windows.h"

// Shows a pop-up menu in the program's flat look, at a screen point or at the cursor. Returns the
// chosen command, or 0.
int App_TrackPopupMenu(HMENU menu, std::optional<POINT> point = {});

// The same for the first pop-up of a menu resource, translated. `prepare` may then check, disable
// and add items.
int Ui_TrackResourceMenu(int menu_id, std::optional<POINT> point = {},
                         const std::function<void(HMENU)>& prepare = {});

// The screen rectangle of the button whose drop-down opens the next menu: that menu leaves its top
// border open over the button.
void Ui_SetMenuOpener(const RECT& button);

void Ui_EnableMenuItem(HMENU menu, int command, bool enabled);
void Ui_CheckMenuItem(HMENU menu, int command, bool checked);
