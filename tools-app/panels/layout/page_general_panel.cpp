#include "tools-app/panels/layout/page_general_panel.h"

#include "resources/pdfkorrin3/panels/page_panels.h"

CPageGeneralPanel::CPageGeneralPanel(CSettingsTree& settings)
    : CPaperPanel(IDD_PAGE_GENERAL, settings) {}

void CPageGeneralPanel::InitControls() {
  preview_.Subclass(Item(IDC_PAPER_PREVIEW));
  BindPaper(&page_.margins, 0);
  fields_.Radios({IDC_PAPER_PORTRAIT, IDC_PAPER_LANDSCAPE}, &page_.orientation);
  SetResizeRules({{IDC_PROMPT, kSizeX}});
}

void CPageGeneralPanel::Load() {
  Set_LoadPageSetup(&page_, settings_);
  ShowPage();
  preview_.SetPage(page_);
}

bool CPageGeneralPanel::Save() {
  CommitEdits();
  PageSetupSettings stored;
  Set_LoadPageSetup(&stored, settings_);
  if (stored == page_) return false;
  page_.crop_box = page_.media_box;
  Set_SavePageSetup(page_, settings_);
  return true;
}
