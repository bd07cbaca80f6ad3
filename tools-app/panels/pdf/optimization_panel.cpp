#include "tools-app/panels/pdf/optimization_panel.h"

#include "resources/pdfkorrin3/panels/pdf_panels.h"
#include "ui/draw/colors.h"

namespace {

constexpr int kWarningIconSize = 32;
constexpr int kPictureGap = 12;
constexpr COLORREF kWarningColor = RGB(128, 0, 0);

}  // namespace

COptimizationPanel::COptimizationPanel(CSettingsTree& settings, bool standalone)
    : COptionPanel(IDD_OPTIMIZATION, settings), standalone_(standalone) {}

void COptimizationPanel::InitControls() {
  fields_.Radios({IDC_OPTIMIZE_FULL, IDC_OPTIMIZE_CUSTOM}, Setting(kKeyDocumentOptimizationFull),
                 {true, false});
  fields_.Check(IDC_OPTIMIZE_FONTS, Setting(kKeyDocumentOptimizationFonts));
  fields_.Check(IDC_OPTIMIZE_STREAMS, Setting(kKeyDocumentOptimizationStreams));
  fields_.Check(IDC_OPTIMIZE_NAMES, Setting(kKeyDocumentOptimizationNamedDestinations));
  Picture(IDC_OPTIMIZE_WARNING_ICON).SetIcon(IDI_CAUTION, kWarningIconSize);
  if (!standalone_) return;

  Picture().SetIcon(IDI_OPTIMIZE);
  Picture().Show();
  const int shift = Picture().Bounds().right - Item(IDC_OPTIMIZE_FULL).Bounds().left + kPictureGap;
  for (const CWindowRef& control : Children()) {
    if (control.Id() == IDC_PROMPT || control.Id() == IDC_PICTURE) continue;
    control.SetBounds(Rect_Moved(control.Bounds(), shift, 0));
  }
}

void COptimizationPanel::Load() {
  fields_.Show();
  SetAvailable(true);
}

void COptimizationPanel::SetAvailable(bool available) {
  available_ = available;
  UpdateControls();
}

void COptimizationPanel::UpdateControls() {
  const bool custom = available_ && !IsItemChecked(IDC_OPTIMIZE_FULL);
  EnableItems({IDC_PROMPT, IDC_OPTIMIZE_FULL, IDC_OPTIMIZE_CUSTOM}, available_);
  EnableRange(IDC_OPTIMIZE_FONTS, IDC_OPTIMIZE_NAMES, custom);
  const bool nothing_chosen =
      CheckedIndex({IDC_OPTIMIZE_FONTS, IDC_OPTIMIZE_STREAMS, IDC_OPTIMIZE_NAMES}) < 0;
  ShowItems({IDC_OPTIMIZE_WARNING_ICON, IDC_OPTIMIZE_WARNING}, custom && nothing_chosen);
}

MessageResult COptimizationPanel::OnMessage(const WindowMessage& message) {
  if (message.id != WM_CTLCOLORSTATIC ||
      reinterpret_cast<HWND>(message.lparam) != Item(IDC_OPTIMIZE_WARNING)) {
    return COptionPanel::OnMessage(message);
  }
  const auto dc = reinterpret_cast<HDC>(message.wparam);
  SetTextColor(dc, kWarningColor);
  SetBkColor(dc, Ui_FaceColor());
  return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
}
