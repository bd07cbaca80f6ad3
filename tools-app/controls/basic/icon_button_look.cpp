#include "tools-app/controls/basic/icon_button_look.h"

namespace {

// The drop part's width beyond its glyph.
constexpr int kDropRoom = 10;
// The icon's distance from the left edge, and the caption's from the icon.
constexpr int kIconLeft = 3;
constexpr int kCaptionGap = 1;
// Without an icon a caption starts further in.
constexpr int kCaptionIndent = 5;

}  // namespace

IconButtonColors Ui_IconButtonColors(const IconButtonState& state, COLORREF face, COLORREF text) {
  const COLORREF base = state.on_bar ? kColorAccent : face;
  COLORREF accent = base;
  if (state.down) accent = Ui_LightenColor(accent, 15);
  if (state.hot) accent = Ui_LightenColor(accent, 15);
  if (state.focused && !state.on_bar) accent = Ui_LightenColor(accent, 35);
  return {base, accent, state.disabled ? Ui_MixColors(text, base, 75) : text};
}

IconButtonLayout Ui_IconButtonLayout(const RECT& client, const IconButtonState& state) {
  IconButtonLayout layout = {.inset = state.flat ? 2 : 3};
  const int inset = layout.inset;
  const int shift = state.down ? inset : 0;
  layout.drop = {client.right, client.top, client.right, client.bottom};
  if (state.drop_part) {
    layout.drop = {client.right - kIconButtonGlyphSize - inset - kDropRoom, client.top + inset,
                   client.right, client.bottom - inset};
    const RECT glyph = Rect_Centered(layout.drop, {kIconButtonGlyphSize, kIconButtonGlyphSize});
    layout.glyph = Rect_Moved(glyph, -2, state.drop_pressed ? 1 : 0);
  }
  // Left of the drop part, so that an icon alone does not cover it.
  const RECT face = {client.left, client.top, layout.drop.left, client.bottom};
  int caption_left = client.left + kCaptionIndent;
  if (state.icon_size > 0) {
    const int size = state.icon_size;
    const int left = state.has_text ? client.left + kIconLeft + (state.flat ? 0 : 1)
                                    : face.left + (Rect_Width(face) - size) / 2 - 1;
    layout.icon = {left + shift, client.top + (Rect_Height(client) - size) / 2 + shift};
    caption_left = left + size + kCaptionGap;
  }
  layout.caption = {caption_left + inset + shift, client.top + inset + shift,
                    state.drop_part ? layout.drop.left : client.right - inset,
                    client.bottom - inset};
  return layout;
}

RECT Ui_IconButtonDropHitRect(const RECT& client) {
  return {client.right - kIconButtonGlyphSize - kIconButtonMargin - kDropRoom,
          client.top + kIconButtonMargin, client.right, client.bottom - kIconButtonMargin};
}

int Ui_FittingIconSize(int height) {
  for (int size : {48, 32, 24}) {
    if (height - 2 * kIconButtonMargin >= size) return size;
  }
  return 16;
}
