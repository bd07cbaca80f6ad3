#include "tools-app/pages/input/file_list_page.h"

#include "resources/pdfkorrin3/lists.h"
#include "tools-app/model/items/input_file_item.h"
#include "tools-app/model/items/item_walks.h"
#include "tools-app/pages/page_support.h"

namespace {

constexpr int kPaneWidth = 240;

std::wstring_view TitleOf(FileContent content) {
  switch (content) {
    case FileContent::kText:
      return L"Text Files Selection List";
    case FileContent::kImages:
      return L"Images Selection List";
    case FileContent::kDocuments:
      return L"Documents Selection List";
    default:
      return L"Files Selection List";
  }
}

}  // namespace

CFileListPage::CFileListPage(CWizardFrame& frame, FileContent content, std::wstring_view prompt,
                             Ranges ranges)
    : CWindowPage(frame, TitleOf(content)),
      content_(content),
      prompt_(prompt),
      panel_(Settings(), content, ranges == Ranges::kHidden),
      pane_(content, &App_GetFileList()) {}

void CFileListPage::OnCreate() {
  splitter_.CreateChild(window_, ClientRect());
  splitter_.ModifyExStyle(0, WS_EX_CONTROLPARENT);
  panel_.CreateModeless(splitter_);
  if (!prompt_.empty()) panel_.SetPrompt(prompt_);
  panel_.Show();
  // Narrower, the buttons would run under the bar.
  splitter_.SetFirstPaneMinimum(Rect_Width(panel_.Bounds()));
  pane_.CreateChild(splitter_);
  pane_.SetNotifyWindow(window_);
  splitter_.SetPanes(panel_, pane_);
  splitter_.SetSecondPaneSize(kPaneWidth);
}

// The list may have been filled before this tool was started.
void CFileListPage::OnState(PageState state) {
  if (state == PageState::kEnteredFirst || state == PageState::kEnteredForwards) {
    Tool().MarkState(kToolInputsChanged);
  }
  if (state == PageState::kEnteredForwards && Tool().Info().id == ToolId::kScanToPdf) {
    panel_.PostCommand(IDC_INPUT_IMPORT);
  }
  // Leaving cleared the preview, while the list kept its selection.
  if (state != PageState::kLeft) {
    Preview(panel_.List().GetItem(panel_.List().GetOnlySelectedRow()));
  }
}

MessageResult CFileListPage::OnNotify(NMHDR& header) {
  if (static_cast<int>(header.code) == kInputListChanged) {
    Tool().MarkState(kToolInputsChanged);
    if (State() != PageState::kLeft) Frame().Host().EnableNext(panel_.List().Count() > 0);
  } else if (const UiNotify* selection = UiNotify::Match(header, kInputListSelection)) {
    if (State() != PageState::kLeft) Preview(reinterpret_cast<CItemNode*>(selection->second));
  } else if (const UiNotify* read = UiNotify::Match(header, kPaneDocumentRead)) {
    panel_.List().RefreshItem(reinterpret_cast<CDocumentItem*>(read->first));
  } else if (UiNotify::Match(header, kPaneImageEdited)) {
    // The picture is written turned or flipped only by a run.
    Tool().NoteUnwrittenEdits();
  }
  return kUnhandled;
}

void CFileListPage::Preview(CItemNode* item) {
  {
    const auto lock = App_GetFileList().Lock();
    if (content_ == FileContent::kImages) item = Ui_GetInputFileItem(item, true);
    if (content_ == FileContent::kDocuments) item = Ui_GetDocumentItem(item, true);
  }
  pane_.SetCurrentItem(item);
}

PageMove CFileListPage::CanGoNext() { return Ui_MoveIf(panel_.List().Count() > 0); }

// The pane reads on a thread of its own, which must be done before a stage takes the files.
// Inputs added or removed make the targets anew.
PageLeave CFileListPage::OnLeaveForward() {
  if ((Tool().State() & kToolInputsChanged) && !Ui_MayLoseHandArrangement(Tool()))
    return PageLeave::kStayAndFail;
  pane_.SetCurrentItem(nullptr, false, true);
  return PageLeave::kGoOn;
}

void CFileListPage::Retranslate() {
  panel_.Retranslate();
  pane_.Retranslate();
}
