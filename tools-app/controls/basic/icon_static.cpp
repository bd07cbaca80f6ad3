#include "tools-app/controls/basic/icon_static.h"

#include "resources/pdfkorrin3/pictures.h"
#include "tools-app/controls/basic/popup_menu.h"
#include "ui/draw/icons.h"
#include "ui/draw/skin_picture.h"

namespace {

constexpr int kCorner = 9;
// The depth of the frame pictures' corners and edges.
constexpr int kFaceSlice = 16;
constexpr int kFlatSlice = 12;

const CSkinPicture* FramePicture(bool flat, bool down) {
  if (flat) return CSkinPicture::Get(down ? IDP_BUTTON_FLAT_PUSHED : IDP_BUTTON_FLAT);
  return CSkinPicture::Get(down ? IDP_BUTTON_FACE_PUSHED : IDP_BUTTON_FACE);
}

// Clips to a rounded rectangle while it lasts.
class CScopedRoundClip {
 public:
  CScopedRoundClip(HDC dc, const RECT& rect)
      : dc_(dc),
        region_(
            CreateRoundRectRgn(rect.left, rect.top, rect.right, rect.bottom, kCorner, kCorner)) {
    SelectClipRgn(dc_, region_.Get());
  }
  CScopedRoundClip(const CScopedRoundClip&) = delete;
  CScopedRoundClip& operator=(const CScopedRoundClip&) = delete;
  ~CScopedRoundClip() { SelectClipRgn(dc_, nullptr); }

 private:
  HDC dc_;
  CScopedRegion region_;
};

void DrawRoundOutline(HDC dc, const RECT& rect, COLORREF color) {
  const CScopedPen pen(CreatePen(PS_SOLID, 1, color));
  const CScopedSelect pen_selection(dc, pen.Get());
  const CScopedSelect brush_selection(dc, GetStockObject(NULL_BRUSH));
  RoundRect(dc, rect.left, rect.top, rect.right, rect.bottom, kCorner, kCorner);
}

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

void CIconStatic::SetIcon(int icon_id, int size) {
  if (size == kFittingSize) size = FittingIconSize(ClientRect().bottom);
  icon_id_ = icon_id;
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
    // The keyboard cues come and go with the keyboard's use.
    case WM_UPDATEUISTATE: {
      const LRESULT result = Default(message);
      Invalidate();
      return result;
    }
  }
  return CControl::OnMessage(message);
}

MessageResult CIconStatic::OnMouse(const WindowMessage& message) {
  if (latched_) return 0;
  const bool on_drop_part =
      has_drop_part_ && Rect_Contains(Ui_IconButtonDropHitRect(ClientRect()), message.Point());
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

IconButtonState CIconStatic::State() const {
  const LRESULT state = Send(BM_GETSTATE);
  return {.down = latched_ || (state & BST_PUSHED),
          .hot = hot_,
          .focused = (state & BST_FOCUS) != 0,
          .disabled = !IsEnabled(),
          .flat = (Style() & BS_FLAT) != 0,
          .on_bar = on_bar_,
          .drop_part = has_drop_part_,
          .drop_pressed = drop_pressed_,
          .icon_size = icon_ ? icon_size_ : 0,
          .has_text = !Text().empty(),
          .focus_cue = (Send(WM_QUERYUISTATE) & UISF_HIDEFOCUS) == 0,
          .is_default = is_default_};
}

void CIconStatic::OnPaint(CCanvas& canvas, const RECT& client) {
  const IconButtonState state = State();
  const IconButtonColors colors =
      Ui_IconButtonColors(state, Ui_FaceColor(), GetSysColor(COLOR_BTNTEXT));
  const IconButtonLayout layout = Ui_IconButtonLayout(client, state);
  if (on_bar_) RequestBackground(canvas, 0, Bounds());
  if (on_bar_ && !state.flat) {
    PaintBarFace(canvas, state, colors);
  } else {
    PaintFace(canvas, state, colors, layout);
  }
  if (!Rect_IsEmpty(layout.mark))
    DrawRoundOutline(canvas, layout.mark, GetSysColor(COLOR_HIGHLIGHT));
  const int inset = layout.inset;
  const int shift = state.down ? inset : 0;
  const RECT area = {client.left + inset, client.top + inset,
                     state.drop_part ? layout.drop.left : client.right - inset,
                     client.bottom - inset};
  PaintContent(canvas, Rect_Moved(area, shift, shift));
  if (state.drop_part) Ui_DrawChevron(canvas, layout.glyph, kDrawDown, colors.text);
  if (!Rect_IsEmpty(layout.focus)) DrawFocusRect(canvas, &layout.focus);
}

// The plain and the flat face: a gradient towards the accent inside a frame picture.
void CIconStatic::PaintFace(CCanvas& canvas, const IconButtonState& state,
                            const IconButtonColors& colors, const IconButtonLayout& layout) const {
  const RECT client = ClientRect();
  const COLORREF base = colors.base;
  const COLORREF end = state.flat && state.down ? base : colors.accent;
  Ui_FillRectangle(canvas, client, base);
  {
    const CScopedRoundClip clip(
        canvas, state.flat ? RECT{client.left, client.top + 1, client.right - 2, client.bottom - 2}
                           : RECT{client.left, client.top + 2 + (state.down ? 1 : 0),
                                  client.right - 2, client.bottom - 3});
    Ui_FillGradient(canvas, client, base, end, false);
    if (state.drop_part && state.drop_pressed) {
      Ui_FillRect3D(canvas, layout.drop, Ui_DarkenColor(base, 20), base, base, 0.1, 0);
    } else if (state.drop_part) {
      const COLORREF edge = Ui_LightenColor(end, 10);
      Ui_FillRect3D(canvas, layout.drop, edge, base, edge, 0.15, 0.65);
    }
  }
  if (const CSkinPicture* frame = FramePicture(state.flat, state.down)) {
    frame->DrawFrame(canvas, state.flat ? kFlatSlice : kFaceSlice,
                     state.disabled ? kIconButtonDisabledOpacity : 1);
  }
}

// On a bar the parent paints the face too, in the accent, inside a drawn outline.
void CIconStatic::PaintBarFace(CCanvas& canvas, const IconButtonState& state,
                               const IconButtonColors& colors) const {
  const RECT client = ClientRect();
  DrawRoundOutline(canvas, client, Ui_DarkenColor(colors.base, 10));
  if (state.down) {
    DrawRoundOutline(canvas, Rect_Moved(client, 0, 1), Ui_DarkenColor(colors.base, 20));
  }
  const RECT inner = {client.left + 1, client.top + 2, client.right, client.bottom};
  const CScopedRoundClip clip(canvas, inner);
  RequestBackground(canvas, colors.accent, inner);
}

void CIconStatic::RequestBackground(HDC dc, COLORREF color, const RECT& rect) const {
  IconButtonBackground request = {.color = color, .rect = rect};
  Parent().Send(WM_ERASEBKGND, dc, &request);
}

void CIconStatic::PaintContent(CCanvas& canvas, const RECT&) {
  const IconButtonState state = State();
  const IconButtonLayout layout = Ui_IconButtonLayout(ClientRect(), state);
  const double opacity = state.disabled ? kIconButtonDisabledOpacity : 1;
  if (state.icon_size > 0) {
    const int size = layout.icon_size;
    const HICON icon = size == icon_size_ ? icon_ : Ui_GetIcon(icon_id_, size);
    Ui_DrawIconAlpha(canvas, layout.icon, size, icon, opacity);
  }
  const COLORREF text = Ui_IconButtonColors(state, Ui_FaceColor(), GetSysColor(COLOR_BTNTEXT)).text;
  Ui_DrawText(canvas, Text(), layout.caption,
              DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | (state.icon_size > 0 ? 0 : DT_CENTER),
              text);
}

POINT CIconStatic::MenuPoint() const {
  Ui_SetMenuOpener(ScreenRect());
  return ToScreen({0, ClientRect().bottom});
}
