#include "tools-app/controls/basic/group_box.h"

#include "ui/draw/drawing.h"

namespace {

constexpr UINT kCaptionFormat = DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS;
// Button type bits under which the system's procedure paints nothing.
constexpr DWORD kNoPaintType = 0xB;
constexpr int kCaptionIndent = 8;
constexpr int kFilledCaptionIndent = 12;

}  // namespace

void CGroupBox::SetFillColor(COLORREF color) {
  fill_ = color;
  Invalidate();
}

MessageResult CGroupBox::OnMessage(const WindowMessage& message) {
  switch (message.id) {
    case WM_ENABLE:
    case WM_SETTEXT:
    case WM_UPDATEUISTATE:
      return ForwardWithoutPaint(message);
    case WM_ERASEBKGND:
      if (!message.wparam) break;
      ExcludeSiblings(reinterpret_cast<HDC>(message.wparam));
      Ui_CopyParentBackground(window_, reinterpret_cast<HDC>(message.wparam));
      return TRUE;
    case WM_PAINT: {
      const CPaintDc dc(window_);
      ExcludeSiblings(dc);
      PaintInto(dc);
      return 0;
    }
  }
  return CControl::OnMessage(message);
}

// The system's group box paints itself at once while it handles these.
LRESULT CGroupBox::ForwardWithoutPaint(const WindowMessage& message) {
  const DWORD style = Style();
  SetWindowLongW(window_, GWL_STYLE, static_cast<LONG>(style | kNoPaintType));
  const LRESULT result = Default(message);
  SetWindowLongW(window_, GWL_STYLE, static_cast<LONG>(style));
  InvalidateRect(window_, nullptr, FALSE);
  return result;
}

// The controls inside the frame are its siblings, whatever their order, and the box has no
// WS_CLIPSIBLINGS.
void CGroupBox::ExcludeSiblings(HDC dc) const {
  const RECT own = Bounds();
  for (const CWindowRef& sibling : Parent().Children()) {
    if (sibling == window_ || !sibling.IsShown()) continue;
    const RECT other = sibling.Bounds();
    if (!Rect_Contains(own, {other.left, other.top}) &&
        !Rect_Contains(own, {other.right - 1, other.bottom - 1})) {
      continue;
    }
    const RECT hole = Rect_Moved(other, -own.left, -own.top);
    ExcludeClipRect(dc, hole.left, hole.top, hole.right, hole.bottom);
  }
}

void CGroupBox::OnPaint(CCanvas& canvas, const RECT& client) {
  Ui_CopyParentBackground(window_, canvas);
  RECT line = {};
  DrawTextW(canvas, L"X", 1, &line, DT_CALCRECT | DT_SINGLELINE);
  const int line_height = Rect_Height(line);
  const COLORREF pen = Ui_DarkenColor(Ui_FaceColor(), IsEnabled() ? 20 : 10);
  Ui_DrawPanel(canvas, {0, line_height / 2, client.right, client.bottom}, {fill_, fill_, pen});
  DrawCaption(canvas, client, line_height, pen);
}

void CGroupBox::DrawCaption(HDC dc, const RECT& client, int line_height, COLORREF pen) const {
  const std::wstring text = Text();
  const bool filled = fill_ != CLR_INVALID;
  RECT room = client;
  room.left += filled ? kFilledCaptionIndent : kCaptionIndent;
  room.right -= 4;
  if (Rect_Width(room) <= 0 || text.empty()) return;

  const SIZE size = Ui_MeasureText(dc, text);
  const RECT caption = {room.left, room.top, std::min(room.left + size.cx, room.right),
                        room.top + size.cy};
  const COLORREF face = Ui_FaceColor();
  RECT back = Rect_Inset(caption, -2, 0);
  if (filled) {
    back.bottom += 2;
    Ui_DrawPanel(dc, back, {face, face, Ui_MixColors(pen, fill_, 1, 4), 3});
    Ui_FillRectangle(dc, {back.left, back.top, back.right, client.top + line_height / 2}, face);
  } else {
    Ui_FillRectangle(dc, back, face);
  }
  // In the whole room: the last glyph may reach beyond the measured width.
  Ui_DrawText(dc, text, {room.left, room.top, room.right, caption.bottom}, kCaptionFormat,
              Ui_CaptionColor(IsEnabled()));
}
