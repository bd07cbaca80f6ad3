#include "tools-app/panels/page_setup/page_cells_panel.h"

void CPageCellsPanel::OnCreate() {
  ModifyExStyle(0, WS_EX_CONTROLPARENT);
  splitter_.CreateChild(window_, ClientRect());
  splitter_.ModifyExStyle(0, WS_EX_CONTROLPARENT);
  grid_.CreateModeless(splitter_);
  preview_.CreateModeless(splitter_);
  preview_.SetPage(nullptr);
  const int preview_width = preview_.ClientRect().right;
  splitter_.SetMinimumPaneSize(grid_.ClientRect().right);
  splitter_.SetPanes(grid_, preview_);
  splitter_.SetSecondPaneSize(preview_width);
  grid_.Show();
  preview_.Show();
}

MessageResult CPageCellsPanel::OnMessage(const WindowMessage& message) {
  if (message.id == WM_GETMINMAXINFO)
    return splitter_.Send(message.id, message.wparam, message.lparam);
  return CWindow::OnMessage(message);
}

void CPageCellsPanel::SetSource(CDocumentItem* document) {
  selected_.clear();
  preview_.SetPage(nullptr);
  grid_.SetSource(document);
}

void CPageCellsPanel::CommitEdits() {
  const std::optional<PageRecord> edited = preview_.TakeChanges();
  if (!edited) return;
  edited_ = true;
  // The boxes are edited on the page shown; on the others they move with each page's own box.
  const auto corner = [](const PageRecord& record) {
    return PdfwPoint{std::min(record.media_box.left, record.media_box.right),
                     std::min(record.media_box.top, record.media_box.bottom)};
  };
  for (const int index : selected_) {
    CPageNode& page = *grid_.List().Pages()[index];
    if (!page.original_record) page.original_record = page.record;
    const PdfwPoint from = corner(*edited), to = corner(page.record);
    const CPdfWriterMatrix move = {.e = to.x - from.x, .f = to.y - from.y};
    page.record = {edited->rotation, move.Apply(edited->crop_box), move.Apply(edited->media_box)};
  }
  grid_.List().Invalidate();
}

void CPageCellsPanel::Retranslate() {
  grid_.Retranslate();
  preview_.Retranslate();
  if (selected_.empty()) preview_.SetPage(nullptr);
}

MessageResult CPageCellsPanel::OnNotify(NMHDR& header) {
  if (UiNotify::Match(header, kPanelRecordEdited)) {
    CommitEdits();
  } else if (const UiNotify* change = UiNotify::Match(header, kPanelSelectionChanged)) {
    if (static_cast<PageGridChange>(change->first) == PageGridChange::kSelection) CommitEdits();
    TakeSelection();
  } else {
    return kUnhandled;
  }
  return Ui_Notify(window_, static_cast<int>(header.code), NotifyPhase::kAfter);
}

void CPageCellsPanel::TakeSelection() {
  selected_ = grid_.List().SelectedIndexes();
  const CPageNode* page = grid_.GetCurrentPage();
  preview_.SetPage(page ? &page->record : nullptr);
  if (page) preview_.SetCaptionSubText(Ui_FormatPageRuns(selected_));
}

std::wstring Ui_FormatPageRuns(const std::vector<int>& indexes) {
  constexpr size_t kLongestText = 255;
  std::wstring text = L"#: ";
  for (size_t first = 0, last = 0; first < indexes.size(); first = ++last) {
    while (last + 1 < indexes.size() && indexes[last + 1] == indexes[last] + 1) ++last;
    if (first > 0) text += L", ";
    text += std::to_wstring(indexes[first] + 1);
    if (last > first) text += L" - " + std::to_wstring(indexes[last] + 1);
    if (text.size() > kLongestText) return text + L" ...";
  }
  return text;
}
