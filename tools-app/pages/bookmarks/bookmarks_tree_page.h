#pragma once

#include "tools-app/pages/bookmarks/bookmarks_editor.h"
#include "tools-app/pages/bookmarks/destination_pane.h"
#include "tools-app/shell/wizard/wizard_page.h"
#include "ui/splitter.h"

// Opens the chosen document, and shows the editor of its bookmarks beside the destination of the
// selected one.
class CBookmarksTreePage : public CWindowPage {
 public:
  explicit CBookmarksTreePage(CWizardFrame& frame);

  void Retranslate() override;
  PageMove CanGoNext() override { return Document() ? PageMove::kDefault : PageMove::kRefuse; }

 protected:
  void OnCreate() override;
  void OnSize(SIZE client) override;
  SIZE MinimumSize() const override;
  bool OnCommand(int id, int code) override;
  MessageResult OnNotify(NMHDR& header) override;
  void OnState(PageState state) override;

 private:
  CDocumentItem* Document() const;
  void ShowDocument();
  void ShowDocumentName();

  CCaptionLabel caption_;
  CSplitter splitter_{CSplitter::Direction::kSideBySide, CSplitter::Anchor::kProportional};
  CBookmarksEditor editor_;
  CDestinationPane destination_;
};
