#pragma once

#include "ui/common_controls.h"

// Paints one toolbar button in our look, in the item stage of NM_CUSTOMDRAW, with the font that is
// selected in the record's device context.
void Ui_DrawToolbarButton(const NMCUSTOMDRAW& draw);
