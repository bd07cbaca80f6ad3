#pragma once

// For templates whose controls are bound to values.

#include "resources/pdfkorrin3/common.h"

#define IDC_THIRD_PROMPT 1047
#define IDC_FOURTH_PROMPT 1049
#define IDC_SPIN 1111

#ifdef RC_INVOKED
// An up-down for the edit control before it.
#define SPIN_STYLE UDS_AUTOBUDDY | UDS_ALIGNRIGHT | UDS_ARROWKEYS
#define REAL_SPIN CONTROL "", IDC_SPIN, "msctls_updown32", SPIN_STYLE, 0, 0, 0, 0
#define INT_SPIN                                                                                 \
  CONTROL "", IDC_SPIN, "msctls_updown32", SPIN_STYLE | UDS_SETBUDDYINT | UDS_NOTHOUSANDS, 0, 0, \
      0, 0

#define LIST_STYLE CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP
#define EDITABLE_LIST_STYLE CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP
#define PASSWORD_STYLE ES_AUTOHSCROLL | ES_PASSWORD
#define FIRST_RADIO WS_GROUP | WS_TABSTOP
#endif
