#pragma once

// What the dialogs with a live preview share.

#include "resources/pdfkorrin3/fields.h"

#define IDC_LIVE_BROWSE 1015
#define IDC_LIVE_MACROS 1017
#define IDC_LIVE_PREVIEW 1018
#define IDC_LIVE_SAMPLE 1019
#define IDC_LIVE_TABS 1020
#define IDC_LIVE_UNITS 1071
#define IDC_LIVE_TEXT 1080
#define IDC_LIVE_COLOR 1082
#define IDC_LIVE_APPLY_TO 1162
#define IDC_LIVE_PAGE 1182
#define IDC_LIVE_RANGES 1204
#define IDC_LIVE_ALIGN 1223
#define IDC_LIVE_FONT 1235
#define IDC_LIVE_PAGE_LABEL 1302
#define IDC_LIVE_GLOBAL 1340
#define IDC_LIVE_PAGE_SIZE 1346

#ifdef RC_INVOKED
#define TEXT_AREA_STYLE ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL | WS_VSCROLL
// The rule, OK and Cancel at the foot of a dialog of this size.
// clang-format off
#define DIALOG_FOOT(width, height) \
  LTEXT "", IDC_BOTTOM_LINE, 0, height - 28, width, 4 \
  DEFPUSHBUTTON "OK", IDOK, width - 115, height - 21, 52, 15, WS_GROUP \
  PUSHBUTTON "Cancel", IDCANCEL, width - 59, height - 21, 52, 15
// clang-format on
#endif
