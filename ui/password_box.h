#pragma once

#include "base/win/windows.h"

// Keeps the text of a password box off the clipboard, which any program may read. Not every
// system's edit control refuses every way to copy or cut a password: Ctrl+Insert, Shift+Delete or
// a copy that a menu of the window asks of it.
void Ui_GuardPasswordBox(HWND edit);
// Whether the window is an edit control that hides its text as a password.
bool Ui_IsPasswordBox(HWND window);
