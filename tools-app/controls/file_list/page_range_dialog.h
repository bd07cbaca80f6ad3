#pragma once

#include "tools-app/controls/basic/app_dialog.h"
#include "tools-app/model/items/document_item.h"

// Names each part of a typed page range that selects no page of a file of so many pages, and
// asks for it to be corrected. False, showing nothing, when every part does.
bool Ui_RefuseUnusableRanges(std::wstring_view text, uint32_t page_count);

// Chooses all pages of an input file, or typed ranges. The item changes on OK only.
class CPageRangeDialog : public CAppDialog {
 public:
  // A document that has been read, an image file that has been opened, or the entry of either.
  explicit CPageRangeDialog(CItemNode& item);

 protected:
  void OnInit() override;
  bool OnCommand(int id, int code) override;

 private:
  void UpdateControls() const;
  bool Apply();

  CItemNode& item_;
  CPageRangeList& ranges_;
  CScopedFont bold_font_;
};

// Edits the typed ranges of a document. A text that names no page selects none.
class CPageRangeEditDialog : public CAppDialog {
 public:
  explicit CPageRangeEditDialog(CDocumentItem& document);

 protected:
  void OnInit() override;
  bool OnCommand(int id, int code) override;

 private:
  CPageRangeList& ranges_;
};
