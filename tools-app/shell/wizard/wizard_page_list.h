#pragma once

#include "tools-app/shell/wizard/wizard_host.h"
#include "tools-app/shell/wizard/wizard_page.h"

// The pages of a frame and the moves between them.
class CWizardPageList {
 public:
  void Assign(WizardPages pages);
  const WizardPages& Pages() const { return pages_; }
  // Null before First and after Leave.
  CWizardPage* Current() const { return current_ < 0 ? nullptr : pages_[current_].get(); }

  bool CanGoNext() const;
  bool CanGoBack() const;
  bool First();
  bool Next();
  bool Back();
  void Leave();

 private:
  bool Has(int index) const { return index >= 0 && index < std::ssize(pages_); }
  bool Allows(PageMove answer, int step) const;
  bool Move(PageLeave answer, int step, PageState state);
  void Enter(int index, PageState state);

  WizardPages pages_;
  int current_ = -1;
};
