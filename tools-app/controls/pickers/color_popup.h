#pragma once

#include "tools-app/controls/pickers/color_palette.h"
#include "ui/control.h"

// The palette that a colour picker drops down.
class CColorPopup : public CControl {
 public:
  explicit CColorPopup(COLORREF color);

  // Shows it at the button until the user has decided. Returns the cell, or kNoCell.
  int Run(CWindowRef button);

 protected:
  void OnPaint(CCanvas& canvas, const RECT& client) override;

 private:
  SIZE MeasureLabels() const;
  void CreateTooltips();
  // The answer, once the message has given one.
  std::optional<int> Process(MSG& message);
  std::optional<int> OnKey(WPARAM key);
  void SetCurrentCell(int cell);
  void DrawCell(HDC dc, int cell) const;

  const CScopedFont font_;
  const std::wstring automatic_label_;
  const std::wstring more_label_;
  const CColorPalette palette_;
  const int chosen_;
  int current_ = CColorPalette::kNoCell;
  CWindow tooltips_;
};
