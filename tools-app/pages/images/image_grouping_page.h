#pragma once

#include "tools-app/controls/basic/wait_animation.h"
#include "tools-app/shell/wizard/wizard_page.h"

// Finds the images of the input documents, and asks how to group them into files.
class CImageGroupingPage : public CDialogPage<> {
 public:
  explicit CImageGroupingPage(CWizardFrame& frame);

  void Retranslate() override;
  PageMove CanGoNext() override { return HasImages() ? PageMove::kDefault : PageMove::kRefuse; }
  PageLeave OnLeaveForward() override;

 protected:
  void OnInit() override;
  bool OnCommand(int id, int code) override;
  void OnState(PageState state) override;

 private:
  bool HasImages() const { return opened_ && image_count_ != 0; }
  void LoadChoices();
  void StoreChoices();
  void RunOpen();
  void CountImages();
  void ShowCount() const;
  void UpdateControls();

  CWaitAnimation animation_;
  CScopedFont count_font_;
  bool opened_ = false;
  // The documents were opened anew, so the targets are due whatever the choices are.
  bool forced_ = false;
  size_t image_count_ = 0;
};
