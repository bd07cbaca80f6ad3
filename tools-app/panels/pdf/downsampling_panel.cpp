#include "tools-app/panels/pdf/downsampling_panel.h"

#include "resources/pdfkorrin3/panels/pdf_panels.h"
#include "tools-app/panels/pdf/image_class_fields.h"

CDownsamplingPanel::CDownsamplingPanel(CSettingsTree& settings)
    : COptionPanel(IDD_DOWNSAMPLING, settings) {}

void CDownsamplingPanel::InitControls() { Ui_BindImageClassFields(*this, fields_, &graphics_); }

void CDownsamplingPanel::UpdateControls() { Ui_UpdateImageClassFields(*this); }

void CDownsamplingPanel::Load() {
  Set_LoadGraphics(&graphics_, settings_);
  ShowFields();
}

bool CDownsamplingPanel::Save() {
  if (!fields_.Collect()) return false;
  Set_SaveGraphics(graphics_, settings_);
  return true;
}
