#pragma once

#include "tools-app/panels/files/open_file_panel.h"
#include "tools-app/shell/wizard/wizard_page.h"

// Asks for the one PDF document that a tool works on.
class COpenFilePage final : public CWindowPage {
 public:
  explicit COpenFilePage(CWizardFrame& frame);

  PageMove CanGoNext() override;
  PageLeave OnLeaveForward() override;
  void Retranslate() override { panel_.Retranslate(); }

 private:
  void OnCreate() override;
  void OnSize(SIZE /*client*/) override { panel_.SetBounds(ClientRect()); }
  MessageResult OnNotify(NMHDR& header) override;
  void OnState(PageState state) override;
  bool ReplacesEditedFile();

  COpenFilePanel panel_;
};
