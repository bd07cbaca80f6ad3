#pragma once

#include "tools-app/controls/file_list/input_list_panel.h"
#include "tools-app/controls/info_pane/info_pane.h"
#include "tools-app/shell/wizard/wizard_page.h"
#include "ui/splitter.h"

// The shared list of input files, beside a preview of the selected one.
class CFileListPage final : public CWindowPage {
 public:
  enum class Ranges { kShown, kHidden };

  // The prompt is English; an empty one is chosen by the content.
  CFileListPage(CWizardFrame& frame, FileContent content, std::wstring_view prompt = {},
                Ranges ranges = Ranges::kShown);

  PageMove CanGoNext() override;
  PageLeave OnLeaveForward() override;
  void Retranslate() override;

 private:
  void OnCreate() override;
  void OnSize(SIZE /*client*/) override { splitter_.SetBounds(ClientRect()); }
  MessageResult OnNotify(NMHDR& header) override;
  void OnState(PageState state) override;
  void Preview(CItemNode* item);

  FileContent content_;
  std::wstring_view prompt_;
  CSplitter splitter_{CSplitter::Direction::kSideBySide, CSplitter::Anchor::kSecond};
  CInputListPanel panel_;
  CInfoPane pane_;
};
