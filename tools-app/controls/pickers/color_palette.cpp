#include "tools-app/controls/pickers/color_palette.h"

#include <algorithm>

namespace {

constexpr int kSwatchSize = 18;
constexpr int kTextPadding = 10;
constexpr int kEdge = 2;

}  // namespace

const std::array<ColorPickerEntry, CColorPalette::kSwatchCount> CColorPalette::kEntries = {{
    {RGB(0, 0, 0), L"Black"},
    {RGB(165, 42, 0), L"Brown"},
    {RGB(0, 64, 64), L"Dark Olive Green"},
    {RGB(0, 85, 0), L"Dark Green"},
    {RGB(0, 0, 94), L"Dark Teal"},
    {RGB(0, 0, 139), L"Dark blue"},
    {RGB(75, 0, 130), L"Indigo"},
    {RGB(40, 40, 40), L"Dark gray"},
    {RGB(139, 0, 0), L"Dark red"},
    {RGB(255, 104, 32), L"Orange"},
    {RGB(139, 139, 0), L"Dark yellow"},
    {RGB(0, 147, 0), L"Green"},
    {RGB(56, 142, 142), L"Teal"},
    {RGB(0, 0, 255), L"Blue"},
    {RGB(123, 123, 192), L"Blue-gray"},
    {RGB(102, 102, 102), L"Gray - 40"},
    {RGB(255, 0, 0), L"Red"},
    {RGB(255, 173, 91), L"Light orange"},
    {RGB(50, 205, 50), L"Lime"},
    {RGB(60, 179, 113), L"Sea green"},
    {RGB(127, 255, 212), L"Aqua"},
    {RGB(125, 158, 192), L"Light blue"},
    {RGB(128, 0, 128), L"Violet"},
    {RGB(127, 127, 127), L"Gray - 50"},
    {RGB(255, 192, 203), L"Pink"},
    {RGB(255, 215, 0), L"Gold"},
    {RGB(255, 255, 0), L"Yellow"},
    {RGB(0, 255, 0), L"Bright green"},
    {RGB(64, 224, 208), L"Turquoise"},
    {RGB(192, 255, 255), L"Skyblue"},
    {RGB(72, 0, 72), L"Plum"},
    {RGB(192, 192, 192), L"Light gray"},
    {RGB(255, 228, 225), L"Rose"},
    {RGB(210, 180, 140), L"Tan"},
    {RGB(255, 255, 224), L"Light yellow"},
    {RGB(152, 251, 152), L"Pale green"},
    {RGB(175, 238, 238), L"Pale turquoise"},
    {RGB(104, 131, 139), L"Pale blue"},
    {RGB(230, 230, 250), L"Lavender"},
    {RGB(255, 255, 255), L"White"},
}};

CColorPalette::CColorPalette(SIZE text) {
  constexpr SIZE kBlock = {kColumns * kSwatchSize, kSwatchCount / kColumns * kSwatchSize};
  const int width = std::max(kBlock.cx, text.cx + kTextPadding);
  automatic_ = Rect_At(kEdge, kEdge, width, text.cy + kTextPadding);
  swatches_ = Rect_Centered(Rect_At(kEdge, automatic_.bottom, width, kBlock.cy), kBlock);
  more_ = Rect_Moved(automatic_, 0, swatches_.bottom - kEdge);
}

SIZE CColorPalette::Size() const { return {more_.right + kEdge, more_.bottom + kEdge}; }

RECT CColorPalette::GetCellRect(int cell) const {
  if (cell == kAutomaticCell) return automatic_;
  if (cell == kMoreCell) return more_;
  if (cell == kNoCell) return {};
  return Rect_At(swatches_.left + cell % kColumns * kSwatchSize,
                 swatches_.top + cell / kColumns * kSwatchSize, kSwatchSize, kSwatchSize);
}

int CColorPalette::HitTest(POINT point) const {
  for (int cell = kAutomaticCell; cell < kSwatchCount; ++cell) {
    if (Rect_Contains(GetCellRect(cell), point)) return cell;
  }
  return kNoCell;
}

int CColorPalette::CellOf(COLORREF color) {
  if (color == kColorAutomatic) return kAutomaticCell;
  const auto found = std::ranges::find(kEntries, color, &ColorPickerEntry::color);
  return found == kEntries.end() ? kMoreCell : static_cast<int>(found - kEntries.begin());
}

int CColorPalette::Step(int cell, int step) {
  const bool forward = step > 0;
  if (cell == kNoCell) return forward ? kAutomaticCell : kMoreCell;
  if (cell == kAutomaticCell) return forward ? 0 : kMoreCell;
  if (cell == kMoreCell) return forward ? kAutomaticCell : kSwatchCount - 1;
  if (cell + step < 0) return kAutomaticCell;
  return cell + step < kSwatchCount ? cell + step : kMoreCell;
}
