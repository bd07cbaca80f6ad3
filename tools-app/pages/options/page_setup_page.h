#pragma once

#include "tools-app/controls/basic/tab_strip.h"
#include "tools-app/panels/page_setup/page_cells_panel.h"
#include "tools-app/panels/page_setup/thumbnails_panel.h"
#include "tools-app/shell/wizard/wizard_page.h"

// Opens one document, and edits the boxes and the thumbnails of its pages.
class CPageSetupPage final : public CWindowPage {
 public:
  explicit CPageSetupPage(CWizardFrame& frame);

  PageMove CanGoNext() override;
  void Retranslate() override;
  void NoteEdits() override;

 private:
  void OnCreate() override;
  void OnSize(SIZE /*client*/) override { strip_.SetBounds(ClientRect()); }
  bool OnCommand(int id, int code) override;
  MessageResult OnNotify(NMHDR& header) override;
  void OnState(PageState state) override;
  void SetSource(CDocumentItem* document);
  void FinishEditing();

  CTabStrip strip_;
  CPageCellsPanel pages_;
  CThumbnailsPanel thumbnails_;
};
