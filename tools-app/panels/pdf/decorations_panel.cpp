#include "tools-app/panels/pdf/decorations_panel.h"

#include "resources/pdfkorrin3/panels/pdf_panels.h"
#include "tools-app/panels/setup_dialogs.h"

CDecorationsPanel::CDecorationsPanel(CSettingsTree& settings)
    : COptionPanel(IDD_DECORATIONS, settings) {}

void CDecorationsPanel::InitControls() {
  Picture().SetIcon(IDI_WATERMARK);
  Picture(IDC_DECORATE_NUMBERING_PICTURE).SetIcon(IDI_PAGE_NUMBERS);
  BindSwitch(IDC_DECORATE_WATERMARKS, kKeyDocumentWatermarksEnable, &pending_.watermarks);
  BindSwitch(IDC_DECORATE_NUMBERING, kKeyDocumentPagesNumberingEnable, &pending_.numbering);
}

void CDecorationsPanel::BindSwitch(int id, WStringView key, bool* changed) {
  const BoundInt setting = Setting(key);
  fields_.Check(id, {setting.get, [=](int32_t on) {
                       setting.set(on);
                       *changed = true;
                     }});
}

void CDecorationsPanel::Load() {
  pending_ = {};
  ShowFields();
}

bool CDecorationsPanel::Save() {
  fields_.Collect();
  const Changes saved = std::exchange(pending_, {});
  return saved.watermarks || saved.numbering;
}

void CDecorationsPanel::OnEdited(int id) {
  if (id == IDC_DECORATE_WATERMARKS_SETUP) {
    pending_.watermarks |= Ui_RunWatermarksSetup(settings_);
  } else if (id == IDC_DECORATE_NUMBERING_SETUP) {
    fields_.Collect();  // the dialog's preview reads the switch
    pending_.numbering |= Ui_RunNumberingSetup(settings_);
  }
}

void CDecorationsPanel::UpdateControls() {
  Item(IDC_DECORATE_WATERMARKS_SETUP).Enable(IsItemChecked(IDC_DECORATE_WATERMARKS));
  Item(IDC_DECORATE_NUMBERING_SETUP).Enable(IsItemChecked(IDC_DECORATE_NUMBERING));
}
