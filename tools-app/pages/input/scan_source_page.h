#pragma once

#include "tools-app/controls/pickers/group_list.h"
#include "tools-app/controls/scanning/scan_sources.h"
#include "tools-app/shell/wizard/wizard_page.h"

// Lets the user choose a scanner. With fewer than two there is no choice, and it passes itself by.
class CScanSourcePage final : public CDialogPage<> {
 public:
  explicit CScanSourcePage(CWizardFrame& frame);

  PageMove CanGoNext() override;
  PageLeave OnLeaveForward() override;
  void Retranslate() override;

 protected:
  void OnInit() override;
  void OnState(PageState state) override;
  bool OnCommand(int id, int code) override;
  MessageResult OnNotify(NMHDR& header) override;

 private:
  bool OffersChoice() const { return sources_.size() > 1; }
  void FindSources();
  void Fill(int64_t selected_id);
  void UpdateNext();

  CGroupList list_;
  std::vector<ScanSourceEntry> sources_;
};
