#include "tools-app/pages/input/open_file_page.h"

#include "base/io/file_system.h"
#include "base/text/string_util.h"
#include "tools-app/model/items/item_walks.h"
#include "tools-app/pages/page_support.h"

COpenFilePage::COpenFilePage(CWizardFrame& frame)
    : CWindowPage(frame, L"Open PDF File"),
      panel_(Settings(), App_GetFileList(), FileContent::kDocuments) {}

void COpenFilePage::OnCreate() {
  panel_.CreateModeless(window_);
  panel_.Show();
}

void COpenFilePage::OnState(PageState state) {
  if (state == PageState::kEnteredBackwards) panel_.ResumePreview();
  if (state != PageState::kEnteredFirst && state != PageState::kEnteredForwards) return;
  Tool().MarkState(kToolInputsChanged);
  // Another tool may have left several files, and this one must touch only the one that is shown.
  CGuardedItemArray& inputs = App_GetFileList();
  const auto lock = inputs.Lock();
  while (inputs.size() > 1) inputs.DeleteAt(inputs.size() - 1);
  if (const CPathInfo* file = inputs.empty() ? nullptr : Ui_GetItemFileRecord(inputs[0].get())) {
    panel_.SetFileName(file->Path());
  }
}

MessageResult COpenFilePage::OnNotify(NMHDR& header) {
  if (static_cast<int>(header.code) != kPanelSelectionChanged) return kUnhandled;
  Tool().MarkState(kToolInputsChanged);
  if (State() != PageState::kLeft) Frame().Host().EnableNext(!App_GetFileList().empty());
  return 0;
}

// Another file would be read in place of the one whose edits are not written yet.
bool COpenFilePage::ReplacesEditedFile() {
  const CDocumentItem* source = Ui_GetFirstSource(Tool());
  CGuardedItemArray& inputs = App_GetFileList();
  const auto lock = inputs.Lock();
  const CPathInfo* file = inputs.empty() ? nullptr : Ui_GetItemFileRecord(inputs[0].get());
  return source && file && !Path_SameFile(source->path.Path(), file->Path());
}

PageMove COpenFilePage::CanGoNext() { return Ui_MoveIf(!App_GetFileList().empty()); }

PageLeave COpenFilePage::OnLeaveForward() {
  if (panel_.Save()) Tool().MarkState(kToolInputsChanged);
  if (ReplacesEditedFile() && !Frame().Host().MayLeaveTool()) return PageLeave::kStayAndSucceed;
  // The next page opens the file on a worker and asks for its password there; the preview, still
  // reading, would ask as well, and hold the list that the worker waits for.
  panel_.PausePreview();
  return App_GetFileList().empty() ? PageLeave::kStayAndFail : PageLeave::kGoOn;
}
