#pragma once

// Ids that many templates share. Each topic has an id header and a script of its own.

#define IDC_STATIC (-1)
#define IDC_PROMPT 1038
#define IDC_BOTTOM_LINE 1039
#define IDC_SECOND_PROMPT 1044
#define IDC_SEPARATOR 1171
#define IDC_PICTURE 1183

#define IDS_PROGRAM_TITLE 128

#ifdef RC_INVOKED
#include <windows.h>
// After windows.h.
#include <commctrl.h>

#define MODAL_STYLE DS_SHELLFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION
#define CHILD_STYLE DS_SHELLFONT | DS_CONTROL | WS_CHILD | WS_CLIPSIBLINGS
#endif
