#include "tools-app/controls/basic/toolbar_button.h"

#include "resources/pdfkorrin3/toolbar_pictures.h"
#include "ui/draw/drawing.h"
#include "ui/draw/icons.h"
#include "ui/draw/menu_colors.h"
#include "ui/draw/skin_picture.h"

namespace {

constexpr int kFrameSlice = 16;
constexpr int kIconGap = 3;
constexpr int kTextInset = 4;
constexpr int kDropPart = 14;
constexpr int kWholeDropPart = 10;
constexpr int kMaxText = 127;

struct ButtonState {
  bool selected;
  bool hot;
  bool checked;
  bool pressed;
  bool disabled;
  bool drop_down;
  bool whole_drop_down;
  bool list;
};

struct ButtonData {
  int image = -1;
  std::wstring text;
  ButtonState state = {};
};

ButtonData ReadButton(HWND toolbar, const NMCUSTOMDRAW& draw) {
  wchar_t text[kMaxText + 1] = {};
  TBBUTTONINFOW info = {.cbSize = sizeof(info),
                        .dwMask = TBIF_IMAGE | TBIF_TEXT | TBIF_STATE | TBIF_STYLE,
                        .pszText = text,
                        .cchText = kMaxText};
  SendMessageW(toolbar, TB_GETBUTTONINFOW, draw.dwItemSpec, reinterpret_cast<LPARAM>(&info));
  ButtonData data = {.image = info.iImage, .text = text};
  if (data.text.empty()) {
    const LRESULT length = SendMessageW(toolbar, TB_GETBUTTONTEXTW, draw.dwItemSpec, 0);
    if (length > 0 && length <= kMaxText) {
      SendMessageW(toolbar, TB_GETBUTTONTEXTW, draw.dwItemSpec, reinterpret_cast<LPARAM>(text));
      data.text = text;
    }
  }
  const auto style = static_cast<DWORD>(SendMessageW(toolbar, TB_GETSTYLE, 0, 0));
  data.state = {.selected = (draw.uItemState & CDIS_SELECTED) != 0,
                .hot = (draw.uItemState & CDIS_HOT) != 0,
                .checked = (info.fsState & TBSTATE_CHECKED) != 0,
                .pressed = (info.fsState & TBSTATE_PRESSED) != 0,
                .disabled = !(info.fsState & TBSTATE_ENABLED),
                .drop_down = (info.fsStyle & BTNS_DROPDOWN) != 0,
                .whole_drop_down = (info.fsStyle & BTNS_WHOLEDROPDOWN) != 0,
                .list = (style & TBSTYLE_LIST) != 0};
  return data;
}

void DrawFace(HDC dc, const RECT& rect, const ButtonState& state) {
  CCanvas tile(Rect_Size(rect));
  if (!tile.IsValid()) return;
  Ui_FillRectangle(tile, {0, 0, Rect_Width(rect), Rect_Height(rect)}, Ui_FaceColor());
  const bool lit = state.selected || state.hot || state.pressed || state.checked;
  const CSkinPicture* frame =
      CSkinPicture::Get(state.pressed ? IDP_TOOLBAR_BUTTON_PRESSED : IDP_TOOLBAR_BUTTON);
  if (frame) frame->DrawFrame(tile, kFrameSlice, Ui_ToolbarFrameOpacity(!state.disabled, lit));
  tile.CopyTo(dc, {rect.left, rect.top});
}

HIMAGELIST ImagesFor(HWND toolbar, const ButtonState& state, HIMAGELIST fallback) {
  const auto ask = [&](UINT message) {
    return reinterpret_cast<HIMAGELIST>(SendMessageW(toolbar, message, 0, 0));
  };
  HIMAGELIST images = nullptr;
  if (state.hot) images = ask(TB_GETHOTIMAGELIST);
  if (state.disabled) images = ask(TB_GETDISABLEDIMAGELIST);
  if (!images) images = ask(TB_GETIMAGELIST);
  return images ? images : fallback;
}

// Returns the room left for the text.
RECT DrawIcon(HDC dc, HWND toolbar, const RECT& rect, const ButtonData& button, HIMAGELIST images) {
  int width = 0;
  int height = 0;
  ImageList_GetIconSize(images, &width, &height);
  const auto button_size = static_cast<DWORD>(SendMessageW(toolbar, TB_GETBUTTONSIZE, 0, 0));
  const ButtonState& state = button.state;
  // An icon beside its text sits in the middle of the height, one above it at the top.
  const bool above_text = !button.text.empty() && !state.list;
  POINT at = {rect.left + (state.list ? kIconGap : (LOWORD(button_size) - width) / 2),
              rect.top + (above_text ? kIconGap : (HIWORD(button_size) - height) / 2)};
  double opacity = 1;
  if (state.disabled) {
    opacity = 0.5;
  } else if ((state.hot || state.selected) && state.pressed) {
    ++at.y;
  }
  const CScopedIcon icon(ImageList_GetIcon(images, button.image, ILD_NORMAL));
  Ui_DrawIconAlpha(dc, at, width, icon.Get(), opacity);
  RECT room = rect;
  if (state.list) {
    room.left = at.x + width + kIconGap;
  } else {
    room.top = at.y + height + kIconGap;
  }
  return room;
}

void DrawCaption(HDC dc, RECT room, const ButtonData& button, bool keyboard_cues, bool menu_bar,
                 bool icon_in_list) {
  const ButtonState& state = button.state;
  const MenuColors colors = Ui_MenuColors();
  const COLORREF color = state.disabled ? colors.disabled_text
                         : state.hot    ? colors.menu_text
                                        : colors.button_text;
  room = Rect_Inset(room, kTextInset, 0);
  if (!menu_bar && !state.list) room.top += kTextInset;
  if (state.pressed) room = Rect_Moved(room, 0, 1);
  const UINT format = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS |
                      (icon_in_list ? DT_LEFT : DT_CENTER) | (keyboard_cues ? 0 : DT_HIDEPREFIX) |
                      (menu_bar ? 0 : DT_NOPREFIX);
  Ui_DrawText(dc, button.text, room, format, color);
}

void DrawArrows(HDC dc, const RECT& rect, const ButtonState& state) {
  if (state.drop_down) {
    const RECT part = {rect.right - kDropPart, rect.top, rect.right, rect.bottom};
    Ui_DrawDropArrow(dc, part);
  }
  if (state.whole_drop_down) {
    Ui_DrawDropArrow(dc, {rect.right - kWholeDropPart, rect.top, rect.right, rect.bottom});
  }
}

}  // namespace

double Ui_ToolbarFrameOpacity(bool enabled, bool lit) {
  if (!enabled) return 0.25;
  return lit ? 1 : 0.45;
}

void Ui_DrawToolbarButton(const NMCUSTOMDRAW& draw, bool keyboard_cues, bool menu_bar,
                          HIMAGELIST fallback_images) {
  const HWND toolbar = draw.hdr.hwndFrom;
  const RECT& rect = draw.rc;
  const ButtonData button = ReadButton(toolbar, draw);
  DrawFace(draw.hdc, rect, button.state);

  RECT room = rect;
  bool icon_in_list = false;
  if (button.image >= 0) {
    if (HIMAGELIST images = ImagesFor(toolbar, button.state, fallback_images)) {
      room = DrawIcon(draw.hdc, toolbar, rect, button, images);
      icon_in_list = button.state.list;
    }
  }
  if (!button.text.empty()) {
    DrawCaption(draw.hdc, room, button, keyboard_cues, menu_bar, icon_in_list);
  }
  if (!menu_bar) DrawArrows(draw.hdc, rect, button.state);
}

int Ui_ToolbarListButtonWidth(HDC dc, std::wstring_view text, int icon_width) {
  // The icon has a gap on each side, and the text an inset on each side of the room after it.
  return kIconGap + icon_width + kIconGap + kTextInset + Ui_MeasureText(dc, text).cx + kTextInset;
}
