#include "tools-app/shell/wizard/wizard_page_list.h"

void CWizardPageList::Assign(WizardPages pages) {
  current_ = -1;
  // While the pages are whole, so that they see their windows go.
  for (const auto& page : pages_) page->PageWindow().Destroy();
  pages_ = std::move(pages);
}

bool CWizardPageList::Allows(PageMove answer, int step) const {
  return answer == PageMove::kDefault ? Has(current_ + step) : answer == PageMove::kAllow;
}

bool CWizardPageList::CanGoNext() const { return Current() && Allows(Current()->CanGoNext(), 1); }

bool CWizardPageList::CanGoBack() const { return Current() && Allows(Current()->CanGoBack(), -1); }

bool CWizardPageList::First() {
  if (pages_.empty()) return false;
  if (current_ != 0) Enter(0, PageState::kEnteredFirst);
  return true;
}

bool CWizardPageList::Next() {
  return CanGoNext() && Move(Current()->OnLeaveForward(), 1, PageState::kEnteredForwards);
}

bool CWizardPageList::Back() {
  return CanGoBack() && Move(Current()->OnLeaveBackward(), -1, PageState::kEnteredBackwards);
}

bool CWizardPageList::Move(PageLeave answer, int step, PageState state) {
  if (answer != PageLeave::kGoOn) return answer == PageLeave::kStayAndSucceed;
  // The page may have closed the frame meanwhile.
  if (!Current() || !Has(current_ + step)) return false;
  Enter(current_ + step, state);
  return true;
}

void CWizardPageList::Leave() {
  if (CWizardPage* page = Current()) {
    page->SetState(PageState::kLeft);
    page->SetShown(false);
  }
  current_ = -1;
}

void CWizardPageList::Enter(int index, PageState state) {
  Leave();
  current_ = index;
  pages_[index]->SetShown(true);
  pages_[index]->SetState(state);
}
