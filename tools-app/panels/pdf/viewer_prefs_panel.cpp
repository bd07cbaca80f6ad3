#include "tools-app/panels/pdf/viewer_prefs_panel.h"

#include "resources/pdfkorrin3/panels/pdf_panels.h"

namespace {

enum PdfVersion : int32_t { kPdf13 = 0x13, kPdf14, kPdf15, kPdf16 };

constexpr std::pair<int, PdfwViewerFlags> kViewerBoxes[] = {
    {IDC_VIEWER_HIDE_TOOLBAR, kPdfwHideToolbar}, {IDC_VIEWER_HIDE_MENU, kPdfwHideMenubar},
    {IDC_VIEWER_HIDE_UI, kPdfwHideWindowUi},     {IDC_VIEWER_FIT, kPdfwFitWindow},
    {IDC_VIEWER_CENTER, kPdfwCenterWindow},      {IDC_VIEWER_TITLE, kPdfwDisplayDocTitle},
};

}  // namespace

CViewerPrefsPanel::CViewerPrefsPanel(CSettingsTree& settings)
    : COptionPanel(IDD_VIEWER_PREFS, settings) {}

void CViewerPrefsPanel::InitControls() {
  GeneralOptions& general = options_.general;
  // The first button is the one that an unknown version shows as.
  fields_.Radios({IDC_VIEWER_1_4, IDC_VIEWER_1_3, IDC_VIEWER_1_5, IDC_VIEWER_1_6}, &general.version,
                 {kPdf14, kPdf13, kPdf15, kPdf16});
  fields_.IndexChoice(IDC_VIEWER_LAYOUT, &general.page_layout,
                      {L"Single Page", L"One Column", L"Two Columns Left", L"Two Columns Right"});
  fields_.IndexChoice(IDC_VIEWER_MODE, &general.page_mode,
                      {L"Show None", L"Show Bookmarks", L"Show Thumbnails", L"Full Screen"});
  fields_.Choice(IDC_VIEWER_MODE_AFTER,
                 Ui_BindBits(&general.viewer_flags, kPdfwThenUseOptionalContent),
                 {{L"Show None", 0},
                  {L"Show Bookmarks", kPdfwThenUseOutlines},
                  {L"Show Thumbnails", kPdfwThenUseThumbs},
                  {L"Show Optional Content Panel", kPdfwThenUseOptionalContent}});
  for (const auto& [id, flag] : kViewerBoxes) {
    fields_.Check(id, Ui_BindBits(&general.viewer_flags, flag));
  }
}

void CViewerPrefsPanel::Load() {
  options_.ReadGeneral(settings_);
  ShowFields();
}

bool CViewerPrefsPanel::Save() {
  if (!fields_.Collect()) return false;
  options_.general.earlier_compatible = true;
  options_.WriteGeneral(settings_);
  return true;
}

void CViewerPrefsPanel::UpdateControls() {
  const auto mode = static_cast<PdfwPageMode>(Combo(IDC_VIEWER_MODE).SelectedData());
  Item(IDC_VIEWER_MODE_AFTER).Enable(mode == PdfwPageMode::kFullScreen);
}
