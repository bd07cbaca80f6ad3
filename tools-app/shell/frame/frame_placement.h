#pragma once

#include "base/types.h"
#include "ui/geometry.h"

// Where the main frame opens: at its stored bounds, or centred when those are missing or too
// short, and kept on the desktop.
RECT App_PlaceFrame(ByteSpan stored_bounds, const RECT& desktop);
