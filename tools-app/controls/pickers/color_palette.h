#pragma once

#include <array>

#include "ui/geometry.h"

inline constexpr COLORREF kColorAutomatic = 0xFF000000;

struct ColorPickerEntry {
  COLORREF color;
  const wchar_t* name;  // English
};

// The cells of the colour picker's pop-up: "Automatic", the swatches and "More Colors...".
class CColorPalette {
 public:
  static constexpr int kSwatchCount = 40;
  static constexpr int kColumns = 8;
  static const std::array<ColorPickerEntry, kSwatchCount> kEntries;

  // The cells that are no swatch.
  static constexpr int kNoCell = -1;
  static constexpr int kMoreCell = -2;
  static constexpr int kAutomaticCell = -3;

  // `text` is the extent of the larger of the two labels.
  explicit CColorPalette(SIZE text);

  SIZE Size() const;
  RECT GetCellRect(int cell) const;
  int HitTest(POINT point) const;

  static int CellOf(COLORREF color);
  // The cell that an arrow key leads to.
  static int Step(int cell, int step);

 private:
  RECT automatic_;
  RECT swatches_;
  RECT more_;
};
