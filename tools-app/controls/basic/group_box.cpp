#include "tools-app/controls/basic/group_box.h"

#include "ui/draw/drawing.h"

void CGroupBox::SetFillColor(COLORREF color) {
  fill_ = color;
  Invalidate();
}

MessageResult CGroupBox::OnMessage(const WindowMessage& message) {
  switch (message.id) {
    // The system's group box would paint these itself, at once.
    case WM_ENABLE:
    case WM_SETTEXT:
    case WM_UPDATEUISTATE:
      Invalidate();
      return DefWindowProcW(window_, message.id, message.wparam, message.lparam);
    case WM_PAINT: {
      const CPaintDc dc(window_);
      ExcludeSiblings(dc);
      PaintInto(dc);
      return 0;
    }
  }
  return CControl::OnMessage(message);
}

// The controls inside the frame are its siblings, whatever their order.
void CGroupBox::ExcludeSiblings(HDC dc) const {
  const RECT own = Bounds();
  for (const CWindowRef& sibling : Parent().Children()) {
    if (sibling == window_ || !sibling.IsShown()) continue;
    const RECT other = sibling.Bounds();
    if (!Rect_Contains(own, {other.left, other.top})) continue;
    const RECT hole = Rect_Moved(other, -own.left, -own.top);
    ExcludeClipRect(dc, hole.left, hole.top, hole.right, hole.bottom);
  }
}

void CGroupBox::OnPaint(CCanvas& canvas, const RECT& client) {
  const COLORREF face = Ui_FaceColor();
  const int line_height = Ui_MeasureText(canvas, L"X").cy;
  Ui_DrawPanel(canvas, {0, line_height / 2, client.right, client.bottom},
               {fill_, fill_, Ui_DarkenColor(face, IsEnabled() ? 36 : 18)});

  const std::wstring text = Text();
  if (text.empty()) return;
  const RECT caption = {8, 0, std::min(8 + Ui_MeasureText(canvas, text).cx, client.right - 4),
                        line_height};
  Ui_FillRectangle(canvas, Rect_Inset(caption, -2, 0), face);
  Ui_DrawText(canvas, text, caption, kTextOneLine, Ui_CaptionColor(IsEnabled()));
}
