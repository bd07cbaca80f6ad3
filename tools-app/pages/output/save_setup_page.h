#pragma once

#include "tools-app/controls/basic/tab_strip.h"
#include "tools-app/pages/output/destination_panel.h"
#include "tools-app/shell/wizard/wizard_page.h"

// Decides where a tool's files go and what they are called.
class CSaveSetupPage final : public CWindowPage {
 public:
  // A tool that writes other files than PDF has a panel for their type, on a second tab.
  explicit CSaveSetupPage(CWizardFrame& frame, std::unique_ptr<COptionPanel> type_panel = nullptr,
                          std::wstring_view type_caption = {});

  PageMove CanGoNext() override;
  PageLeave OnLeaveForward() override;
  void SetButtonTexts() override;
  void Retranslate() override;

 private:
  void OnCreate() override;
  void OnSize(SIZE client) override;
  MessageResult OnNotify(NMHDR& header) override;
  void OnState(PageState state) override;
  void Load();
  void ProposeSourceFolder();

  CTabStrip strip_;
  CDestinationPanel destination_;
  std::unique_ptr<COptionPanel> type_panel_;
  std::wstring_view type_caption_;
  bool loaded_ = false;
};
