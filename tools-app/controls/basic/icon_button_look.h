#pragma once

#include "ui/draw/colors.h"
#include "ui/geometry.h"

// What an icon button shows, read from its window and its fields.
struct IconButtonState {
  bool down = false;  // pushed or latched
  bool hot = false;
  bool focused = false;
  bool disabled = false;
  bool flat = false;
  bool on_bar = false;  // the parent paints the background, and the base is the bar's colour
  bool drop_part = false;
  bool drop_pressed = false;
  int icon_size = 0;  // 0 without an icon
  bool has_text = false;
  bool focus_cue = false;   // keyboard cues are on, so the focus is drawn
  bool is_default = false;  // the button that Enter presses
};

struct IconButtonColors {
  COLORREF base;
  COLORREF accent;  // where the face's gradient ends, at the right
  COLORREF text;
};

struct IconButtonLayout {
  int inset;  // how far a pushed face moves
  RECT drop;  // empty without a drop part
  RECT glyph;
  POINT icon;
  int icon_size;  // smaller than the state's where an icon alone would run into the drop part
  RECT caption;
  RECT focus;  // the focus rectangle; empty while it is not drawn
  RECT mark;   // the outline of the default button; empty for the others
};

inline constexpr int kIconButtonMargin = 3;
inline constexpr int kIconButtonGlyphSize = 8;
inline constexpr double kIconButtonDisabledOpacity = 0.4;

IconButtonColors Ui_IconButtonColors(const IconButtonState& state, COLORREF face, COLORREF text);
IconButtonLayout Ui_IconButtonLayout(const RECT& client, const IconButtonState& state);
// Where a press starts the drop part's click.
RECT Ui_IconButtonDropHitRect(const RECT& client);
// The icon size that a button of this client height holds.
int Ui_FittingIconSize(int height);
