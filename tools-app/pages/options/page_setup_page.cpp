#include "tools-app/pages/options/page_setup_page.h"

#include "tools-app/pages/page_support.h"

CPageSetupPage::CPageSetupPage(CWizardFrame& frame)
    : CWindowPage(frame, L"Page(s) Setup"), pages_(Settings()), thumbnails_(Settings()) {}

void CPageSetupPage::OnCreate() {
  strip_.CreateChild(window_, ClientRect());
  pages_.CreateChild(window_, ClientRect());
  thumbnails_.CreateModeless(window_);
  strip_.AddTab(pages_, L"Pages");
  strip_.AddTab(thumbnails_, L"Thumbnails");
}

void CPageSetupPage::SetSource(CDocumentItem* document) {
  pages_.SetSource(document);
  thumbnails_.SetSource(document);
}

void CPageSetupPage::FinishEditing() {
  thumbnails_.StopRendering();
  NoteEdits();
}

// A page's box or turn is written only by a run.
void CPageSetupPage::NoteEdits() {
  pages_.CommitEdits();
  if (pages_.TakeEdited()) Tool().NoteUnwrittenEdits();
}

void CPageSetupPage::OnState(PageState state) {
  if (state == PageState::kLeft) return FinishEditing();
  strip_.SelectTab(0);
  if (state == PageState::kEnteredBackwards) {
    // The run that ended let go of the file, whose pictures the thumbnails show.
    Frame().RunOnWorker([this](CStageListener& listener) {
      Tool().TakeUpSources(listener);
      return true;
    });
  }
  if (state != PageState::kEnteredForwards) return;
  SetSource(nullptr);
  PostCommand(kCommandRunStage);
}

bool CPageSetupPage::OnCommand(int id, int) {
  if (id != kCommandRunStage) return false;
  if (Frame().RunOpen()) {
    Tool().MarkState(kToolProcessed);
    SetSource(Ui_GetFirstSource(Tool()));
  }
  Frame().Host().EnableNext(pages_.GetPageCount() > 0);
  return true;
}

MessageResult CPageSetupPage::OnNotify(NMHDR& header) {
  if (const UiNotify* change = UiNotify::Match(header, kTabSelectionChanged)) {
    if (!change->first) {
      FinishEditing();
    } else if (strip_.GetTabPage(static_cast<int>(change->second)) == thumbnails_.Handle()) {
      thumbnails_.ResetRenderEvent();
    }
  }
  return kUnhandled;
}

PageMove CPageSetupPage::CanGoNext() { return Ui_MoveIf(pages_.GetPageCount() > 0); }

void CPageSetupPage::Retranslate() {
  strip_.Retranslate();
  pages_.Retranslate();
  thumbnails_.Retranslate();
}
