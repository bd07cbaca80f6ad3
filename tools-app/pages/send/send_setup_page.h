#pragma once

#include "tools-app/panels/send/ftp_panel.h"
#include "tools-app/panels/send/http_panel.h"
#include "tools-app/panels/send/mail_panel.h"
#include "tools-app/shell/wizard/wizard_page.h"
#include "ui/viewport.h"

// The way of sending, with the panel of that way below it, in a viewport that scrolls the panel
// where the window is too small for it.
class CSendSetupPage final : public CDialogPage<> {
 public:
  explicit CSendSetupPage(CWizardFrame& frame);

  void Retranslate() override;
  void SetButtonTexts() override;

 private:
  void OnInit() override;
  void OnSize(SIZE client) override;
  bool OnCommand(int id, int code) override;
  void OnState(PageState state) override;

  std::array<COptionPanel*, 3> Panels() { return {&mail_, &ftp_, &http_}; }
  void FillModes() const;
  void ShowModePanel();

  CMailPanel mail_;
  CFtpPanel ftp_;
  CHttpPanel http_;
  CViewport view_;
};
