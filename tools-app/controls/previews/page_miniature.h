#pragma once

#include "tools-app/model/records/layout_settings.h"
#include "tools-app/model/records/numbering_settings.h"
#include "ui/geometry.h"

// Clockwise quarter turns, 0 to 3, of any rotation in degrees.
constexpr int Ui_QuarterTurns(int32_t rotation) { return (rotation % 360 + 360) % 360 / 90; }

// The nearest pixel. A length that no screen could show is cut, and one that is no number is 0.
int Ui_ToPixels(double length);

// The visible part of a page, turned by its rotation and fitted into the top left of an area.
struct PageMiniature {
  // Empty rectangles when nothing of the page is visible.
  static PageMiniature Fit(const PageSetupSettings& setup, SIZE area);

  RECT NumberBlock(const CNumberingSettings& numbering) const;
  RECT Eraser(const CNumberingSettings& numbering) const;

  RECT page = {};
  RECT content = {};  // inside the margins
  double scale = 1;   // pixels a point
};
