#pragma once

#include <string_view>

#include "ui/common_controls.h"

// Paints one toolbar button at the item stage of the toolbar's custom draw: a face tile under a
// translucent frame, the icon from the toolbar's image lists (or `fallback_images`), the text and
// a drop arrow. The caller has selected the text font; `menu_bar` buttons interpret "&" prefixes,
// keep their text in the middle and get no arrow.
void Ui_DrawToolbarButton(const NMCUSTOMDRAW& draw, bool keyboard_cues, bool menu_bar,
                          HIMAGELIST fallback_images);

// The width that a list button needs to show its icon and the whole of `text`, in the font that is
// selected into `dc`, as Ui_DrawToolbarButton lays them out.
int Ui_ToolbarListButtonWidth(HDC dc, std::wstring_view text, int icon_width);

// The frame's opacity for a button's states.
double Ui_ToolbarFrameOpacity(bool enabled, bool lit);
