#include "tools-app/shell/preferences/preferences_dialog.h"

#include "resources/pdfkorrin3/frame.h"

CPreferencesDialog::CPreferencesDialog(std::function<void()> on_language_changed)
    : CAppDialog(IDD_PREFERENCES), language_page_([this, on_language_changed] {
        Retranslate();
        on_language_changed();
      }) {}

void CPreferencesDialog::OnInit() {
  tabs_.CreateInPlaceOf(Item(IDC_PREFERENCES_TABS));
  tabs_.SetTabSize(115);
  language_page_.CreateModeless(window_);
  about_page_.CreateModeless(window_);
  tabs_.AddTab(language_page_, L"Languages");
  tabs_.AddTab(about_page_, L"About");
  tabs_.SelectTab(0);
  SetInitialFocus(IDC_PREFERENCES_TABS);
}

void CPreferencesDialog::Retranslate() {
  CAppDialog::Retranslate();
  language_page_.Retranslate();
  about_page_.Retranslate();
  tabs_.Retranslate();
}
