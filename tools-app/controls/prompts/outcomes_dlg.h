#pragma once

#include "tools-app/controls/basic/app_dialog.h"

// The outcomes of a stage that no question has shown, every one of them, in a list that scrolls
// inside a box that fits the screen. OK or Escape closes it.
class COutcomesDlg final : public CAppDialog {
 public:
  // The lines are translated; `failed` gives the error icon, else the warning icon.
  COutcomesDlg(const std::vector<std::wstring>& lines, bool failed);

 private:
  void OnInit() override;
  bool OnCommand(int id, int code) override;

  std::wstring text_;
  bool failed_;
};
