#pragma once

#include <utility>

#include "tools-app/panels/page_setup/page_preview_panel.h"
#include "tools-app/panels/page_setup/pages_grid_panel.h"
#include "ui/splitter.h"

// The pages of a document beside the set-up of the one selected first. What the user changes there
// goes to every selected page. Made with CreateChild; passes the two panels' notifications on.
class CPageCellsPanel final : public CWindow {
 public:
  explicit CPageCellsPanel(CSettingsTree& settings) : preview_(settings) {}

  // Null shows no pages.
  void SetSource(CDocumentItem* document);
  int GetPageCount() const { return grid_.List().Count(); }
  // Stores what was typed a moment ago. Call before the pages are used.
  void CommitEdits();
  // Whether a page was edited since the last call.
  bool TakeEdited() { return std::exchange(edited_, false); }
  void Retranslate();

 private:
  void OnCreate() override;
  void OnSize(SIZE) override { splitter_.SetBounds(ClientRect()); }
  MessageResult OnMessage(const WindowMessage& message) override;
  MessageResult OnNotify(NMHDR& header) override;
  void TakeSelection();

  CSplitter splitter_{CSplitter::Direction::kSideBySide, CSplitter::Anchor::kSecond};
  CPagesGridPanel grid_;
  CPagePreviewPanel preview_;
  // The pages that the preview stands for; the grid's selection may have moved on already.
  std::vector<int> selected_;
  bool edited_ = false;
};

// "#: 1 - 3, 7" for ascending page indexes, cut when it grows long.
std::wstring Ui_FormatPageRuns(const std::vector<int>& indexes);
