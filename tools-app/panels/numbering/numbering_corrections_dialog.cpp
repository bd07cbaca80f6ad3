#include "resources/pdfkorrin3/numbering.h"
#include "tools-app/panels/numbering/numbering_dialog.h"
#include "ui/translation.h"

namespace {

class CNumberingCorrectionsDialog final : public CNumberingDialog {
 public:
  explicit CNumberingCorrectionsDialog(NumberingDraft& draft)
      : CNumberingDialog(IDD_NUMBERING_CORRECTIONS, draft) {}

 private:
  static constexpr double kLowestOffset = -CFieldBinder::kLongestLength;

  bool IsRight() const { return numbering_.align == TextAlign::kRight; }
  bool IsBottom() const { return numbering_.position == NumberingPosition::kBottom; }
  bool IsExact() const { return numbering_.eraser.place_mode == EraserPlaceMode::kExactly; }

  // The field edits the value of the place mode in force.
  void BindPlace(int id, double* automatic, double* exact, double lowest) {
    fields_.Length(id,
                   {[=, this] { return *(IsExact() ? exact : automatic); },
                    [=, this](double value) { *(IsExact() ? exact : automatic) = value; }},
                   lowest);
  }

  void InitControls() override {
    PdfwRect& offsets = numbering_.offsets;
    double* offset_x = IsRight() ? &offsets.right : &offsets.left;
    if (numbering_.align == TextAlign::kCenter) offset_x = &numbering_.center_offset;
    fields_.Length(IDC_OFFSET_X, offset_x, kLowestOffset);
    fields_.Length(IDC_OFFSET_Y, IsBottom() ? &offsets.bottom : &offsets.top, kLowestOffset);

    auto& [enable, color, place_mode, automatic, exact] = numbering_.eraser;
    fields_.Check(IDC_ERASER_ENABLE, &enable);
    BindColor(&color);
    BindPlace(IDC_ERASER_LEFT, IsRight() ? &automatic.right : &automatic.left, &exact.left,
              kLowestOffset);
    BindPlace(IDC_ERASER_TOP, IsBottom() ? &automatic.bottom : &automatic.top, &exact.top,
              kLowestOffset);
    BindPlace(IDC_ERASER_WIDTH, &automatic.width, &exact.width, 0);
    BindPlace(IDC_ERASER_HEIGHT, &automatic.height, &exact.height, 0);
    fields_.Radios({IDC_ERASER_AUTOMATIC, IDC_ERASER_EXACT}, &place_mode);
    BindUnits(&draft_.unit);
    BindPagePreview();
    RefreshPreview();
  }

  void UpdateControls() override {
    const auto label = [this](int id, std::wstring_view english) {
      Item(id).SetText(Ui_Translate(english));
    };
    const std::wstring_view across = IsRight() ? L"Offset from Right:" : L"Offset from Left:";
    const std::wstring_view along = IsBottom() ? L"Offset from Bottom:" : L"Offset from Top:";
    label(IDC_OFFSET_X_LABEL, across);
    label(IDC_OFFSET_Y_LABEL, along);
    label(IDC_ERASER_LEFT_LABEL, IsExact() ? L"Left:" : across);
    label(IDC_ERASER_TOP_LABEL, IsExact() ? L"Top:" : along);
    label(IDC_ERASER_WIDTH_LABEL, IsExact() ? L"Width:" : L"Width (0 - is auto):");
    label(IDC_ERASER_HEIGHT_LABEL, IsExact() ? L"Height:" : L"Height (0 - is auto):");
    EnableRange(IDC_ERASER_COLOR_LABEL, IDC_ERASER_HEIGHT, numbering_.eraser.enable);
  }

  void OnEdited(int id) override {
    CLiveDialog::OnEdited(id);
    if (id == IDC_ERASER_AUTOMATIC || id == IDC_ERASER_EXACT) ShowFields();
  }
};

}  // namespace

void Ui_RunNumberingCorrections(NumberingDraft& draft) {
  const CNumberingSettings numbering = draft.numbering;
  const int unit = draft.unit;
  if (CNumberingCorrectionsDialog(draft).RunModal() == IDOK) return;
  draft.numbering = numbering;
  draft.unit = unit;
}
