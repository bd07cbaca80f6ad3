#include "tools-app/pages/options/optimization_page.h"

#include "tools-app/pages/page_support.h"

COptimizationPage::COptimizationPage(CWizardFrame& frame)
    : CWindowPage(frame, L"PDF(s) Optimization Setup"), panel_(Settings(), true) {}

void COptimizationPage::OnCreate() {
  panel_.CreateModeless(window_);
  panel_.Show();
}

namespace {

constexpr LONG kIndent = 16;

}  // namespace

// The panel keeps its height at the foot of the page, so the page needs no more than the panel.
SIZE COptimizationPage::MinimumSize() const {
  const SIZE panel = Ui_MinimumSize(panel_);
  return {kIndent + panel.cx, panel.cy};
}

void COptimizationPage::OnSize(SIZE client) {
  const RECT bounds = panel_.Bounds();
  panel_.SetBounds({kIndent, client.cy - (bounds.bottom - bounds.top), client.cx, client.cy});
}

void COptimizationPage::OnState(PageState state) {
  if (state == PageState::kLeft) {
    panel_.Save();
  } else if (state == PageState::kEnteredForwards) {
    opened_ = false;
    panel_.Load();
    panel_.SetAvailable(false);
    PostCommand(kCommandRunStage);
  }
}

bool COptimizationPage::OnCommand(int id, int) {
  if (id != kCommandRunStage) return false;
  opened_ = Frame().RunOpen() && !Tool().Sources().empty();
  panel_.SetAvailable(opened_);
  Frame().Host().EnableNext(opened_);
  return true;
}

PageMove COptimizationPage::CanGoNext() { return Ui_MoveIf(opened_); }
