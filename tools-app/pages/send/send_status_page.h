#pragma once

#include "tools-app/controls/pickers/group_list.h"
#include "tools-app/shell/wizard/wizard_page.h"

// Sends the files on every entry, and keeps a log of the outcomes.
class CSendStatusPage final : public CDialogPage<> {
 public:
  explicit CSendStatusPage(CWizardFrame& frame);

  void Retranslate() override;
  void SetButtonTexts() override;

 private:
  void OnInit() override;
  bool OnCommand(int id, int code) override;
  void OnState(PageState state) override;
  void SetStatus(std::wstring_view english);
  void Log(ErrCode result, WStringView details, WStringView server);

  CGroupList log_;
  std::wstring status_ = L"Sending Files...";
};
