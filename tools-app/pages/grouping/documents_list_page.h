#pragma once

#include "tools-app/controls/thumbnails/thumbnail_list.h"
#include "tools-app/shell/wizard/wizard_page.h"

// Builds the target documents, and lets the user rearrange their pages.
class CDocumentsListPage final : public CDialogPage<> {
 public:
  explicit CDocumentsListPage(CWizardFrame& frame);

  PageMove CanGoNext() override;
  void Retranslate() override;

 private:
  void OnInit() override;
  bool OnCommand(int id, int code) override;
  MessageResult OnNotify(NMHDR& header) override;
  void OnState(PageState state) override;

  size_t DocumentCount() const { return processed_ ? Tool().Targets().size() : 0; }
  void ShowCount();
  void ShowTargets(bool processed);

  CThumbnailList thumbnails_;
  bool processed_ = false;
};
