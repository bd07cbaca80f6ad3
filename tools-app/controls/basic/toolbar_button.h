#pragma once

#include "ui/common_controls.h"

// Paints one toolbar button at the item stage of the toolbar's custom draw: a face tile under a
// translucent frame, the icon from the toolbar's image lists (or `fallback_images`), the text and
// a drop arrow. The caller has selected the text font; `menu_bar` buttons interpret "&" prefixes,
// keep their text in the middle and get no arrow.
void Ui_DrawToolbarButton(const NMCUSTOMDRAW& draw, bool keyboard_cues, bool menu_bar,
                          HIMAGELIST fallback_images);

// The frame's opacity for a button's states.
double Ui_ToolbarFrameOpacity(bool enabled, bool lit);
