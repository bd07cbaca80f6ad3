#include "tools-app/pages/bookmarks/bookmarks_tree_page.h"

#include "tools-app/pages/page_support.h"
#include "ui/translation.h"

namespace {

constexpr int kNarrowestPane = 8;

}  // namespace

CBookmarksTreePage::CBookmarksTreePage(CWizardFrame& frame)
    : CWindowPage(frame, L"Preview and Edit the Bookmarks Tree"),
      editor_(Settings(), [this] { Tool().NoteUnwrittenEdits(); }) {}

void CBookmarksTreePage::Retranslate() {
  caption_.SetText(Ui_Translate(
      L"You may add/edit this Document's Bookmarks and reposition them using drag&drop:"));
  ShowDocumentName();
  editor_.Retranslate();
  destination_.Retranslate();
}

void CBookmarksTreePage::OnCreate() {
  caption_.CreateChild(*this);
  caption_.SetStyle(CaptionStyle::kBanner);
  splitter_.CreateChild(*this);
  editor_.CreateChild(splitter_);
  destination_.CreateChild(splitter_);
  splitter_.SetMinimumPaneSize(kNarrowestPane);
  splitter_.SetPanes(editor_, destination_);
  Retranslate();
  OnSize(Rect_Size(ClientRect()));
}

// The caption above the panes.
SIZE CBookmarksTreePage::MinimumSize() const {
  const SIZE panes = Ui_MinimumSize(splitter_);
  return {panes.cx, caption_.GetHeight() + panes.cy};
}

void CBookmarksTreePage::OnSize(SIZE client) {
  caption_.SetBounds({0, 0, client.cx, caption_.GetHeight()});
  splitter_.SetBounds({0, caption_.GetHeight(), client.cx, client.cy});
}

bool CBookmarksTreePage::OnCommand(int id, int) {
  if (id != kCommandRunStage || State() == PageState::kLeft) return false;
  if (Frame().RunOpen()) Tool().MarkState(kToolProcessed);
  ShowDocument();
  return true;
}

MessageResult CBookmarksTreePage::OnNotify(NMHDR& header) {
  if (!UiNotify::Match(header, kBookmarkSelectionChanged)) return kUnhandled;
  destination_.SetBookmark(editor_.GetSelectedBookmark());
  return 0;
}

void CBookmarksTreePage::OnState(PageState state) {
  if (state == PageState::kEnteredBackwards) {
    // The run that ended let go of the file.
    Frame().RunOnWorker([this](CStageListener& listener) {
      Tool().TakeUpSources(listener);
      return true;
    });
    return ShowDocument();
  }
  // The stages of other pages, and the one to come, may replace the bookmarks.
  editor_.SetDocument(nullptr);
  if (state == PageState::kLeft) return;
  ShowDocumentName();
  PostCommand(kCommandRunStage);
}

CDocumentItem* CBookmarksTreePage::Document() const { return Ui_GetFirstSource(Tool()); }

void CBookmarksTreePage::ShowDocument() {
  editor_.SetDocument(Document());
  Frame().Host().EnableNext(Document() != nullptr);
  ShowDocumentName();
}

void CBookmarksTreePage::ShowDocumentName() {
  const CDocumentItem* document = Document();
  caption_.SetSubText(document ? document->path.GetOrMain(PathRole::kShown).Text()
                               : Ui_Translate(L"<None>"));
}
