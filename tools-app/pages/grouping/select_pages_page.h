#pragma once

#include <optional>

#include "tools-app/controls/info_pane/collapsible_pane.h"
#include "tools-app/shell/wizard/wizard_page.h"

// Opens one document, and asks which pages to extract and how to group them.
class CSelectPagesPage final : public CDialogPage<> {
 public:
  explicit CSelectPagesPage(CWizardFrame& frame);

  PageMove CanGoNext() override;
  PageLeave OnLeaveForward() override;
  void Retranslate() override;

 private:
  void OnInit() override;
  bool OnCommand(int id, int code) override;
  void OnState(PageState state) override;

  void FillLists() const;
  void Load();
  void Save();
  void SetDocument(CDocumentItem* document);
  void ApplyRange();
  // Counts the pages of the range that the document holds now, which a file read again in a run
  // can have made fewer. A page entered backwards was left with a valid range.
  void ShowCount(bool range_valid = true);
  bool CanGoOn() const;
  // The choices shown, as one text, to tell whether they changed.
  std::wstring Choices() const;

  CScopedFont count_font_;
  CCollapsiblePane pane_;
  // The tool's, until its next Open.
  CDocumentItem* document_ = nullptr;
  uint32_t page_count_ = 0;
  // What the targets were made of, when the page was entered backwards: unchanged choices keep
  // them as they stand, and any edits made by hand to them.
  std::optional<std::wstring> made_of_;
};
