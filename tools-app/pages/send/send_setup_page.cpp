#include "tools-app/pages/send/send_setup_page.h"

#include "resources/pdfkorrin3/icons.h"
#include "resources/pdfkorrin3/pages.h"
#include "tools-app/shell/wizard/wizard_frame.h"

namespace {

// The values of "Send.Mode", which are the rows of the list.
enum SendRow { kLaunchClient, kThroughClient, kSmtp, kFtp, kHttp };

}  // namespace

CSendSetupPage::CSendSetupPage(CWizardFrame& frame)
    : CDialogPage(frame, L"Send Setup", IDD_SEND_SETUP),
      mail_(Settings()),
      ftp_(Settings()),
      http_(Settings()) {}

void CSendSetupPage::OnInit() {
  Picture().SetIcon(IDI_TOOL_SEND);
  view_.CreateChild(window_, {}, IDC_SEND_PANEL_VIEW);
  for (COptionPanel* panel : Panels()) panel->CreateModeless(view_);
  FillModes();
  SetResizeRules({{IDC_SEND_MODE_GROUP, kSizeX}});
}

void CSendSetupPage::FillModes() const {
  Combo(IDC_SEND_MODE)
      .Fill({L"Launch Default e-Mail Client", L"Send Through Default e-Mail Client",
             L"Send Directly Through SMTP Server", L"Upload to FTP Server",
             L"Upload to HTTP Server"});
}

void CSendSetupPage::OnSize(SIZE client) {
  view_.SetBounds({0, Item(IDC_SEND_MODE_GROUP).Bounds().bottom + 2, client.cx, client.cy});
}

void CSendSetupPage::ShowModePanel() {
  const int row = Combo(IDC_SEND_MODE).Selection();
  mail_.ShowMode(row == kSmtp);
  COptionPanel& shown = row <= kSmtp  ? static_cast<COptionPanel&>(mail_)
                        : row == kFtp ? static_cast<COptionPanel&>(ftp_)
                                      : http_;
  for (COptionPanel* panel : Panels()) {
    if (panel != &shown) panel->Show(false);
  }
  view_.SetChild(shown);
  shown.Show();
}

bool CSendSetupPage::OnCommand(int id, int code) {
  if (id != IDC_SEND_MODE || code != CBN_SELCHANGE) return false;
  ShowModePanel();
  return true;
}

void CSendSetupPage::OnState(PageState state) {
  if (state == PageState::kLeft) {
    for (COptionPanel* panel : Panels()) panel->Save();
    Settings().SetInt(kKeySendMode, Combo(IDC_SEND_MODE).Selection());
    return;
  }
  if (state == PageState::kEnteredBackwards) return;
  for (COptionPanel* panel : Panels()) panel->Load();
  // The sending takes every unknown mode for an HTTP upload.
  const int mode = Settings().GetInt(kKeySendMode);
  Combo(IDC_SEND_MODE).Select(mode >= kLaunchClient && mode <= kHttp ? mode : kHttp);
  ShowModePanel();
}

void CSendSetupPage::SetButtonTexts() { Frame().Host().SetNextText(L"Send..."); }

void CSendSetupPage::Retranslate() {
  CDialogPage::Retranslate();
  FillModes();
  for (COptionPanel* panel : Panels()) panel->Retranslate();
}
