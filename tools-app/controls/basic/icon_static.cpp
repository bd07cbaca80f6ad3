#include "tools-app/controls/basic/icon_static.h"

#include "ui/draw/icons.h"

namespace {

constexpr int kMargin = 3;
constexpr int kGlyphSize = 6;
constexpr int kDropWidth = 21;
constexpr double kDisabledOpacity = 0.4;

}  // namespace

bool CIconStatic::Attach(HWND button) {
  const CWindowRef window = button;
  return window.IsOfClass(WindowClass()) && (window.Style() & BS_TYPEMASK) <= BS_DEFPUSHBUTTON &&
         Subclass(button);
}

void CIconStatic::OnCreate() {
  is_default_ = (Style() & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
  ModifyStyle(BS_TYPEMASK, BS_OWNERDRAW);
}

int CIconStatic::FittingIconSize(int height) {
  for (int size : {48, 32, 24}) {
    if (height - 2 * kMargin >= size) return size;
  }
  return 16;
}

void CIconStatic::SetIcon(int icon_id, int size) {
  if (size == kFittingSize) size = FittingIconSize(ClientRect().bottom);
  icon_ = Ui_GetIcon(icon_id, size);
  icon_size_ = size;
  Invalidate();
}

void CIconStatic::ShowDropPart(bool shown) {
  has_drop_part_ = shown;
  Invalidate();
}

void CIconStatic::SetLatched(bool latched) {
  latched_ = latched;
  Invalidate();
}

RECT CIconStatic::DropRect() const {
  RECT rect = ClientRect();
  rect.left = has_drop_part_ ? rect.right - kDropWidth : rect.right;
  return rect;
}

MessageResult CIconStatic::OnMessage(const WindowMessage& message) {
  if (message.IsMouse() && message.id != WM_MOUSEWHEEL) return OnMouse(message);
  switch (message.id) {
    case WM_MOUSELEAVE:
      hot_ = drop_pressed_ = false;
      Invalidate();
      break;
    case WM_KEYDOWN:
    case WM_CHAR:
      if (latched_) return 0;
      break;
    // An owner-drawn button is no push button to the dialog manager, unless it says so.
    case WM_GETDLGCODE:
      return DLGC_BUTTON | (is_default_ ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
    case BM_SETSTYLE:
      is_default_ = (message.wparam & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
      Invalidate();
      return 0;
  }
  return CControl::OnMessage(message);
}

MessageResult CIconStatic::OnMouse(const WindowMessage& message) {
  if (latched_) return 0;
  const bool on_drop_part = Rect_Contains(DropRect(), message.Point());
  switch (message.id) {
    case WM_MOUSEMOVE:
      if (!hot_) TrackMouseLeave();
      if (!hot_ || (drop_pressed_ && !on_drop_part)) Invalidate();
      hot_ = true;
      drop_pressed_ &= on_drop_part;
      break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      if (!on_drop_part) return Default({WM_LBUTTONDOWN, message.wparam, message.lparam});
      drop_pressed_ = true;
      Invalidate();
      return 0;
    case WM_LBUTTONUP:
      if (!std::exchange(drop_pressed_, false)) break;
      Invalidate();
      Parent().Post(WM_COMMAND, MAKEWPARAM(Id(), kButtonDropClicked), window_);
      return 0;
  }
  return kUnhandled;
}

MessageResult CIconStatic::OnReflected(const WindowMessage& message) {
  if (message.id != WM_DRAWITEM) return kUnhandled;
  PaintInto(message.Record<DRAWITEMSTRUCT>().hDC);
  return TRUE;
}

COLORREF CIconStatic::TextColor() const {
  return Ui_MixColors(GetSysColor(COLOR_BTNTEXT), BaseColor(), IsEnabled() ? 0 : 60);
}

PanelLook CIconStatic::Look(bool down) const {
  const COLORREF base = BaseColor();
  const bool enabled = IsEnabled();
  const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
  const COLORREF face = hot_ && enabled ? Ui_MixColors(base, highlight, 12) : base;
  const bool marked = enabled && (hot_ || HasFocus() || is_default_);
  return {.top = Ui_LightenColor(face, down ? -22 : 28),
          .bottom = Ui_LightenColor(face, down ? 4 : -8),
          .border = Ui_MixColors(Ui_DarkenColor(base, 60), highlight, marked ? 65 : 0),
          .opacity = enabled ? 1 : kDisabledOpacity};
}

void CIconStatic::OnPaint(CCanvas& canvas, const RECT& client) {
  if (on_bar_) Ui_CopyParentBackground(window_, canvas);
  const bool down = latched_ || (Send(BM_GETSTATE) & BST_PUSHED);
  const PanelLook look = Look(down);
  Ui_DrawPanel(canvas, Rect_Inset(client, 1, 1), look);

  const RECT drop = DropRect();
  if (has_drop_part_) {
    Ui_FillRectangle(canvas, {drop.left, drop.top + 5, drop.left + 1, drop.bottom - 5},
                     Ui_DarkenColor(BaseColor(), 35));
    Ui_DrawChevron(canvas,
                   Rect_Moved(Rect_Centered(drop, {kGlyphSize, kGlyphSize}), -1, drop_pressed_),
                   kDrawDown, TextColor());
  }
  const RECT area = Rect_Inset({0, 0, drop.left, client.bottom}, kMargin, kMargin);
  PaintContent(canvas, Rect_Moved(area, down, down));
  if (HasFocus() && !(Send(WM_QUERYUISTATE) & UISF_HIDEFOCUS) && !on_bar_) {
    Ui_DrawPanel(canvas, Rect_Inset(client, 2, 2), {CLR_INVALID, 0, look.border, 3, 0.5});
  }
}

void CIconStatic::PaintContent(CCanvas& canvas, const RECT& area) {
  const std::wstring text = Text();
  RECT caption = area;
  if (icon_) {
    const RECT centered = Rect_Centered(area, {icon_size_, icon_size_});
    const POINT at = {text.empty() ? centered.left : area.left + kMargin, centered.top};
    Ui_DrawIconAlpha(canvas, at, icon_size_, icon_, IsEnabled() ? 1 : kDisabledOpacity);
    caption.left = at.x + icon_size_ + 2 * kMargin;
  }
  Ui_DrawText(canvas, text, caption,
              DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | (icon_ ? DT_LEFT : DT_CENTER),
              TextColor());
}
