#include "tools-app/controls/basic/icon_button_look.h"

#include <algorithm>
#include <iterator>

namespace {

// The drop part's width beyond its glyph.
constexpr int kDropRoom = 10;
// The icon's distance from the left edge, and the caption's from the icon.
constexpr int kIconLeft = 3;
constexpr int kCaptionGap = 1;
// Without an icon a caption starts further in.
constexpr int kCaptionIndent = 5;
// The focus rectangle's distance from the face's edge.
constexpr int kFocusInset = 3;
constexpr int kIconSizes[] = {48, 32, 24, 16};

// The largest size up to `size` that fits into `room`; the smallest when none does.
int IconSizeFor(int size, int room) {
  for (const int candidate : kIconSizes) {
    if (candidate <= size && candidate <= room) return candidate;
  }
  return std::min(size, kIconSizes[std::size(kIconSizes) - 1]);
}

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
  layout.icon_size = state.icon_size;
  if (state.icon_size > 0) {
    int left = client.left + kIconLeft + (state.flat ? 0 : 1);
    if (!state.has_text) {
      const int room = state.drop_part ? Rect_Width(face) - kIconLeft : Rect_Width(face);
      layout.icon_size = state.drop_part ? IconSizeFor(state.icon_size, room) : state.icon_size;
      left = face.left + (Rect_Width(face) - layout.icon_size) / 2 - 1;
      if (state.drop_part) left = std::max<int>(left, face.left + kIconLeft);
    }
    const int size = layout.icon_size;
    layout.icon = {left + shift, client.top + (Rect_Height(client) - size) / 2 + shift};
    caption_left = left + size + kCaptionGap;
  }
  layout.caption = {caption_left + inset + shift, client.top + inset + shift,
                    state.drop_part ? layout.drop.left : client.right - inset,
                    client.bottom - inset};
  if (state.focused && state.focus_cue) {
    const int right = state.drop_part ? layout.drop.left : client.right - kFocusInset;
    layout.focus = {client.left + kFocusInset, client.top + kFocusInset, right,
                    client.bottom - kFocusInset - 1};
  }
  // Inside the frame's shaded edge, where the face's clip ends.
  if (state.is_default && !state.on_bar && !state.disabled) {
    layout.mark = {client.left + 1, client.top + 2, client.right - 2, client.bottom - 3};
  }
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
