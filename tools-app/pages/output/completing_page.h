#pragma once

#include <optional>

#include "tools-app/controls/file_list/file_list_ctrl.h"
#include "tools-app/controls/pickers/dual_group_list.h"
#include "tools-app/controls/prompts/ui_requests.h"
#include "tools-app/shell/wizard/wizard_page.h"

// Runs the tool on every entry, lists what it writes, and offers the tools that can go on from
// there.
class CCompletingPage final : public CDialogPage<> {
 public:
  explicit CCompletingPage(CWizardFrame& frame);

  PageMove CanGoNext() override;
  PageMove CanGoBack() override;
  PageLeave OnLeaveForward() override;
  void SetButtonTexts() override;
  void Retranslate() override;

 private:
  enum class Viewing { kNever, kAskFirst, kAlways };

  void OnInit() override;
  bool OnCommand(int id, int code) override;
  MessageResult OnNotify(NMHDR& header) override;
  void OnState(PageState state) override;

  void Run();
  void OnFileWritten(CItemNode& item);
  bool WantsToView();
  void FillOffer();
  void ShowCount();
  void UpdateControls();

  CFileListCtrl results_{FileContent::kAny};
  CDualGroupList offer_;
  Viewing viewing_ = Viewing::kNever;
  ULONGLONG next_refresh_ = 0;
  bool finished_ = false;
  // From the page's showing to the end of its run.
  std::optional<CScopedWait> wait_;
};
