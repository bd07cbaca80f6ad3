#pragma once

#include "tools-app/model/items/page_node.h"
#include "tools-app/model/items/path_info.h"
#include "tools-app/model/records/layout_settings.h"
#include "tools-app/tools/wizard_tool.h"

// What the warning of a damaged picture file adds: what of it went into the document.
inline constexpr WStringView kPictureReadInPart =
    W("The picture was written as far as it could be read, and the rest left blank");
// Of a file of several pages: the number of those that were found.
inline constexpr WStringView kPagesReadInPart =
    W("Its pages 1 to %u were written as far as they could be read, the rest of a page left "
      "blank and the pages that could not be found left out");
// Of a file of several pages, one or some of which could be laid out: those that were, as "1, 3-4".
inline constexpr WStringView kOnePageReadInPart =
    W("Its page %s was written as far as it could be read, the rest of it left blank, and the "
      "others left out");
inline constexpr WStringView kSomePagesReadInPart =
    W("Its pages %s were written as far as they could be read, the rest of a page left blank, and "
      "the others left out");
// Of a file whose damage left no page that could be laid out.
inline constexpr WStringView kNothingReadInPart = W("Nothing of the file was written");

// A tool that lays its inputs out on new pages. Nothing is written before its Save stage.
class CCreatingTool : public CWizardTool {
 protected:
  using CWizardTool::CWizardTool;

  // Fills the targets from the inputs. False when it was cancelled or cannot work.
  virtual bool LayOut(CStageListener& listener, const CItemArray& inputs) = 0;

 private:
  struct InputAsRead {
    WString path;
    std::optional<FileState> state;
    bool skipped = false;
  };

  bool Open(CStageListener&) final { return true; }
  InputCheck CheckInputs(CStageListener& listener) final;
  bool Process(CStageListener& listener) final;
  bool Save(CStageListener& listener) final;

  // As they were when the targets were laid out.
  std::vector<InputAsRead> inputs_as_read_;
};

// The document and the page that a layout is filling.
class CLayoutCursor {
 public:
  CLayoutCursor(CDocumentList& targets, const CSettingsTree& settings, ConversionMode mode);

  // What lies within the margins of every page.
  PdfwRect ContentBox() const;
  // Call before the content of each input.
  void BeginInput(WStringView path);
  // Whether the next content has to go on a new page, be the current one full or not.
  bool NeedsPage() const { return !page_; }
  void NewPage();

  CDocumentItem& Document() const { return *document_; }
  CPageNode& Page() const { return *page_; }

 private:
  CDocumentList& targets_;
  const ConversionMode mode_;
  PageSetupSettings setup_;
  WString input_;
  uint32_t input_pages_ = 0;  // made of it so far
  CDocumentItem* document_ = nullptr;
  CPageNode* page_ = nullptr;
};

std::unique_ptr<CWizardTool> Tool_CreateImagesToPdf();
std::unique_ptr<CWizardTool> Tool_CreateScanToPdf();
std::unique_ptr<CWizardTool> Tool_CreateTextToPdf();
