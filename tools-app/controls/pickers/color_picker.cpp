#include "tools-app/controls/pickers/color_picker.h"

#include "tools-app/controls/pickers/color_popup.h"
#include "ui/draw/drawing.h"
#include "ui/file_dialog.h"

namespace {

constexpr int kArrowWidth = 17;
constexpr int kChevronSize = 8;

std::optional<COLORREF> RunColorDialog(HWND owner, COLORREF color) {
  // The dialog's own palette lasts as long as the program.
  static std::vector<COLORREF> custom(16, kColorWhite);
  CHOOSECOLORW dialog = {sizeof(dialog), owner,         nullptr,
                         color,          custom.data(), CC_FULLOPEN | CC_ANYCOLOR | CC_RGBINIT};
  return ChooseColorW(&dialog) ? std::optional(dialog.rgbResult) : std::nullopt;
}

}  // namespace

void CColorPicker::SetColor(COLORREF color) {
  color_ = color;
  Invalidate();
}

MessageResult CColorPicker::OnReflected(const WindowMessage& message) {
  if (message.id != WM_COMMAND || HIWORD(message.wparam) != BN_CLICKED) {
    return CIconStatic::OnReflected(message);
  }
  OnClicked();
  return 0;
}

void CColorPicker::OnClicked() {
  NotifyParent(CPK_OPENING);
  const std::optional<COLORREF> choice = AskForColor();
  if (choice && *choice != color_) {
    SetColor(*choice);
    NotifyParent(CPK_CHANGED);
  }
  NotifyParent(CPK_CLOSED);
  NotifyParent(choice ? CPK_ACCEPTED : CPK_CANCELLED);
}

std::optional<COLORREF> CColorPicker::AskForColor() const {
  switch (const int cell = CColorPopup(color_).Run(window_)) {
    case CColorPalette::kNoCell:
      return std::nullopt;
    case CColorPalette::kAutomaticCell:
      return kColorAutomatic;
    case CColorPalette::kMoreCell:
      return RunColorDialog(TopLevel(), GetShownColor());
    default:
      return CColorPalette::kEntries[cell].color;
  }
}

void CColorPicker::NotifyParent(ColorPickerCode code) const {
  ColorPickerNotify record = {{window_, static_cast<UINT_PTR>(Id()), code}, TRUE, color_};
  Parent().Send(WM_NOTIFY, record.header.idFrom, &record);
}

void CColorPicker::PaintContent(CCanvas& canvas, const RECT& area) {
  const COLORREF face = Ui_FaceColor();
  const RECT arrow = {area.right - kArrowWidth, area.top, area.right, area.bottom};
  Ui_DrawChevron(canvas, Rect_Centered(arrow, {kChevronSize, kChevronSize}), kDrawDown,
                 GetSysColor(IsEnabled() ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
  const RECT swatch = {area.left + 6, area.top + 5, arrow.left, area.bottom - 5};
  Ui_FillRectangle(canvas, swatch, Ui_MixColors(GetShownColor(), face, IsEnabled() ? 0 : 70));
  Ui_DrawFrame3D(canvas, swatch, Ui_DarkenColor(face, 70), Ui_DarkenColor(face, 40));
}
