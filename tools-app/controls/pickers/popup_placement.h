#pragma once

#include "ui/window_ref.h"

// Below the anchor at its left edge, or above it when only that has room; never outside the area.
RECT Ui_PlacePopup(const RECT& anchor, SIZE size, const RECT& area);
// The same within the work area of the anchor's monitor, in screen coordinates.
RECT Ui_PlacePopup(CWindowRef anchor, SIZE size);
