#include "tools-app/pages/grouping/documents_list_page.h"

#include "resources/pdfkorrin3/pages.h"
#include "tools-app/pages/page_support.h"
#include "ui/translation.h"

CDocumentsListPage::CDocumentsListPage(CWizardFrame& frame)
    : CDialogPage(frame, L"Preview and Edit the Documents List", IDD_DOCUMENTS_LIST) {}

void CDocumentsListPage::OnInit() {
  Caption(IDC_PROMPT, CaptionStyle::kBanner);
  thumbnails_.CreateInPlaceOf(Item(IDC_TARGET_DOCUMENTS), kChildStyle | WS_TABSTOP);
  SetResizeRules({{IDC_PROMPT, kSizeX}, {IDC_TARGET_DOCUMENTS, kSizeX | kSizeY}});
}

void CDocumentsListPage::OnState(PageState state) {
  if (state == PageState::kLeft) {
    // The stages of other pages change the targets.
    thumbnails_.ReleaseClipboard();
    thumbnails_.ClearSelection();
    thumbnails_.SetSource(nullptr);
  } else if (state == PageState::kEnteredForwards) {
    ShowTargets(false);
    PostCommand(kCommandRunStage);
  } else {
    ShowTargets(processed_);
  }
}

bool CDocumentsListPage::OnCommand(int id, int) {
  if (id != kCommandRunStage) return false;
  ShowTargets(Frame().RunProcess());
  return true;
}

MessageResult CDocumentsListPage::OnNotify(NMHDR& header) {
  if (!UiNotify::Match(header, kThumbnailsChanged)) return kUnhandled;
  Tool().MarkState(kToolTargetsEdited);
  Tool().NoteUnwrittenEdits();
  ShowCount();
  Frame().Host().EnableNext(DocumentCount() > 0);
  return 0;
}

void CDocumentsListPage::ShowTargets(bool processed) {
  processed_ = processed;
  thumbnails_.SetSource(processed ? &Tool().Targets() : nullptr);
  ShowCount();
  Frame().Host().EnableNext(DocumentCount() > 0);
}

void CDocumentsListPage::ShowCount() {
  const size_t count = DocumentCount();
  Caption(IDC_PROMPT, CaptionStyle::kBanner)
      .SetSubText(count > 0 ? Ui_Format(L"%d document(s) total", count) : Ui_Translate(L"<Empty>"));
}

PageMove CDocumentsListPage::CanGoNext() { return Ui_MoveIf(DocumentCount() > 0); }

void CDocumentsListPage::Retranslate() {
  CDialogPage::Retranslate();
  thumbnails_.Retranslate();
  ShowCount();
}
