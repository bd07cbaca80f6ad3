#include "tools-app/shell/wizard/wizard_frame.h"

#include "tools-app/controls/prompts/ui_requests.h"
#include "tools-app/settings/application_object.h"

namespace {

constexpr int kCommandKeepFocus = 1;
constexpr int kPageViewId = 0xE812;

}  // namespace

CWizardFrame::~CWizardFrame() { pages_.Assign({}); }

bool CWizardFrame::Open(HWND parent, const RECT& bounds) {
  if (!CreateWith({parent, bounds, kHiddenChildStyle, WS_EX_CONTROLPARENT})) return false;
  {
    const CSettingsLock lock;
    tool_.Settings().LoadUser(tool_.Info().internal_name);
  }
  if (!view_.CreateChild(window_, ClientRect(), kPageViewId)) return false;
  open_ = true;
  pages_.Assign(host_.MakePages(*this));
  for (const auto& page : pages_.Pages()) {
    page->CreatePageWindow(view_);
    page->PageWindow().Show(false);
  }
  return true;
}

void CWizardFrame::Close() {
  if (!std::exchange(open_, false)) return;
  Show(false);
  pages_.Leave();
  const CSettingsLock lock;
  tool_.SaveSettings();
}

void CWizardFrame::Retranslate() {
  const CScopedQuietEdits quiet;
  for (const auto& page : pages_.Pages()) {
    if (page->PageWindow()) page->Retranslate();
  }
  if (CWizardPage* page = pages_.Current()) page->SetButtonTexts();
}

void CWizardFrame::OnSize(SIZE) { view_.SetBounds(ClientRect()); }

void CWizardFrame::ShowPage(CWindowRef page) { view_.SetChild(page); }

bool CWizardFrame::RunOpen(StageEvents events) {
  return RunOnWorker(std::bind_front(&CWizardTool::RunOpenStage, &tool_), std::move(events));
}

bool CWizardFrame::RunProcess(StageEvents events) {
  return RunOnWorker(std::bind_front(&CWizardTool::RunProcessStage, &tool_), std::move(events));
}

bool CWizardFrame::RunSave(StageEvents events) {
  return RunOnWorker(std::bind_front(&CWizardTool::RunSaveStage, &tool_), std::move(events));
}

bool CWizardFrame::RunOnWorker(const std::function<bool(CStageListener&)>& work,
                               StageEvents events) {
  if (!open_) return false;
  CWindowStageListener listener(std::move(events));
  bool result = false;
  // What the command line would write to its error stream, so that no page has to remember it,
  // told while the window still waits.
  App_RunWorker([&] {
    result = work(listener);
    listener.TellUntold();
  });
  // A page disables its controls while its stage runs, and the control with the focus loses it;
  // once the page has handled the end of the stage, the keyboard starts on the page again.
  PostCommand(kCommandKeepFocus);
  return result;
}

bool CWizardFrame::OnCommand(int id, int) {
  if (id != kCommandKeepFocus) return false;
  CWizardPage* page = pages_.Current();
  const HWND root = GetAncestor(window_, GA_ROOT);
  // The progress window may linger a moment after its stage with the focus, which its hiding
  // would give back to the frame alone.
  if (page && !IsChild(root, GetFocus()) && IsWindowEnabled(root)) {
    // A page whose controls a stopped stage left disabled is left by Previous.
    if (!page->FocusFirstControl()) host_.FocusPrevious();
  }
  return true;
}
