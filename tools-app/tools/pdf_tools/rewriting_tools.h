#pragma once

#include "tools-app/tools/pipeline/pdf_input_tool.h"

// A tool that writes each input again as one file.
class CRewritingTool : public CPdfInputTool {
 public:
  // It reads and writes back these parts; the settings and the structure are always read.
  // `rights`: PdfRights that editing each source in the window needs; a run edits nothing, and
  // its save asks for what writing the settings needs.
  CRewritingTool(const ToolInfo& info, uint32_t parts, uint32_t rights,
                 std::initializer_list<WStringView> settings_groups = {W("General"),
                                                                       W("Document")});

 protected:
  bool Open(CStageListener& listener) override;
  bool Save(CStageListener& listener) override;
  uint32_t RightsNeeded(bool is_interactive) const override { return is_interactive ? rights_ : 0; }
  bool TakesSourceSettings() const override { return true; }
  // The pages and bookmarks that the user edits are the source's own.
  bool SourcesHoldEdits() const override { return (parts_ & kPartStructure) != 0; }
  bool WritesEachSourceApart() const override { return true; }
  // Brings the engine's document up to date, just before it is written.
  virtual ErrCode SaveDocument(CStageListener& listener, CDocumentItem& document);

 private:
  uint32_t parts_;
  uint32_t rights_;
};

std::unique_ptr<CWizardTool> Tool_CreateEditBookmarks();
std::unique_ptr<CWizardTool> Tool_CreatePagesSetup();
std::unique_ptr<CWizardTool> Tool_CreateOptimizePdf();
