#include "tools-app/pages/output/image_save_type_panel.h"

#include "resources/pdfkorrin3/pages.h"

CImageSaveTypePanel::CImageSaveTypePanel(CSettingsTree& settings)
    : COptionPanel(IDD_IMAGE_SAVE_TYPE, settings) {}

void CImageSaveTypePanel::InitControls() {
  constexpr int kGap = 8;
  constexpr int kSharedWidth = 1;
  const RECT prompt = Item(IDC_PROMPT).Bounds();
  const LONG middle = (prompt.left + prompt.right) / 2;
  const auto place = [&](CImageFileTypePanel& panel, int id, LONG left, LONG right) {
    panel.CreateModeless(window_);
    SetWindowLongPtrW(panel, GWLP_ID, id);
    panel.SetBounds({left, prompt.bottom + kGap, right, ClientRect().bottom - prompt.top});
    panel.Show();
  };
  place(single_page_, IDC_SINGLE_PAGE_TYPES, prompt.left, middle - kGap / 2);
  place(multi_page_, IDC_MULTI_PAGE_TYPES, middle + kGap / 2, prompt.right);
  SetResizeRules({{IDC_PROMPT, kSizeX},
                  {IDC_SINGLE_PAGE_TYPES, kSizeX | kSizeY, kSharedWidth},
                  {IDC_MULTI_PAGE_TYPES, kSizeX | kSizeY, kSharedWidth}});
}

void CImageSaveTypePanel::Load() {
  Ui_LoadImageGrouping(&record_, settings_);
  single_page_.Update(record_.single_page_format.get());
  multi_page_.Update(record_.multi_page_format.get());
}

bool CImageSaveTypePanel::Save() {
  single_page_.StoreOptions();
  multi_page_.StoreOptions();
  if (Ui_ImageFormatsEqual(record_, settings_, true)) return false;
  for (const bool multi_page : {false, true}) Set_SaveImageFormats(&record_, settings_, multi_page);
  return true;
}

void CImageSaveTypePanel::Retranslate() {
  COptionPanel::Retranslate();
  single_page_.Retranslate();
  multi_page_.Retranslate();
}
