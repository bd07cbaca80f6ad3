#pragma once

#include "tools-app/controls/basic/icon_static.h"

// Serves the WM_COMMAND of an "Add Macros" button. Its body repeats the macro chosen last, and its
// drop part offers the allowed ones. The tag replaces the selection of the edit control.
void Ui_OnMacroButton(const CIconStatic& button, int code, CWindowRef edit, uint32_t allowed);
