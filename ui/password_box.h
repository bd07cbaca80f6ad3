#pragma once

#include <string>

#include "base/win/windows.h"

// Keeps the text of a password box off the clipboard, which any program may read, and from any
// program that asks the box for it. Not every system's edit control refuses every way to copy or
// cut a password (Ctrl+Insert, Shift+Delete, a copy that a menu of the window asks of it), nor
// the text to another program.
void Ui_GuardPasswordBox(HWND edit);
// Whether the window is an edit control that hides its text as a password.
bool Ui_IsPasswordBox(HWND window);
// The text of a window as the program reads it, password boxes included.
std::wstring Ui_ReadWindowText(HWND window);
