#include "tools-app/controls/previews/preview_control.h"

#include "ui/draw/drawing.h"

MessageResult CPreviewControl::OnMessage(const WindowMessage& message) {
  switch (message.id) {
    case WM_SETTEXT:
      return TRUE;
    case WM_ENABLE:
      // A static control would paint its own text here.
      Invalidate();
      return 0;
  }
  return CControl::OnMessage(message);
}

void Ui_DrawSheetShadow(HDC dc, const RECT& sheet, int width, COLORREF color) {
  const RECT shadow = Rect_Moved(sheet, width, width);
  Ui_FillRectangle(dc, {sheet.right, shadow.top, shadow.right, shadow.bottom}, color);
  Ui_FillRectangle(dc, {shadow.left, sheet.bottom, shadow.right, shadow.bottom}, color);
}

void Ui_DrawRuling(HDC dc, const RECT& area, COLORREF color, bool vertical) {
  constexpr int kPitch = 3;
  if (Rect_IsEmpty(area)) return;
  for (int at = 1; at < (vertical ? Rect_Width(area) : Rect_Height(area)); at += kPitch) {
    Ui_FillRectangle(dc,
                     vertical ? Rect_At(area.left + at, area.top, 1, Rect_Height(area))
                              : Rect_At(area.left, area.top + at, Rect_Width(area), 1),
                     color);
  }
}
