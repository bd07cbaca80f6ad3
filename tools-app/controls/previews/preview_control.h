#pragma once

#include "ui/control.h"

// A picture that replaces a dialog's static control, by Subclass or CreateInPlaceOf. It takes no
// input and shows no caption.
class CPreviewControl : public CControl {
 protected:
  MessageResult OnMessage(const WindowMessage& message) override;
};

// The strips to the right of and below a sheet of paper.
void Ui_DrawSheetShadow(HDC dc, const RECT& sheet, int width, COLORREF color);
// One-pixel lines, three pixels apart, from the top or from the left.
void Ui_DrawRuling(HDC dc, const RECT& area, COLORREF color, bool vertical = false);
