#pragma once

#include <windows.h>

#include <string_view>

// The character that "&" marks in a control's text, in upper case; 0 where there is none. "&&"
// stands for an ampersand.
wchar_t Ui_MnemonicOf(std::wstring_view text);

// Alt and a letter within `root`, a window that is no dialog of the system's: a label hands the
// keyboard to the control that follows it, and a button takes it and is pressed. False where no
// control of `root` that is shown and enabled has that letter.
bool Ui_PressMnemonic(HWND root, wchar_t key);
