#pragma once

#include "tools-app/tools/pipeline/pdf_input_tool.h"

// A tool that writes each input again as one file.
class CRewritingTool : public CPdfInputTool {
 public:
  // It reads and writes back these parts; the settings and the structure are always read.
  CRewritingTool(const ToolInfo& info, uint32_t parts,
                 std::initializer_list<WStringView> settings_groups = {W("General"),
                                                                       W("Document")});

 protected:
  bool Open(CStageListener& listener) override;
  bool Save(CStageListener& listener) override;
  bool TakesSourceSettings() const override { return true; }
  // Brings the engine's document up to date, just before it is written.
  virtual ErrCode SaveDocument(CStageListener& listener, CDocumentItem& document);

 private:
  uint32_t parts_;
};

std::unique_ptr<CWizardTool> Tool_CreateEditBookmarks();
std::unique_ptr<CWizardTool> Tool_CreatePagesSetup();
std::unique_ptr<CWizardTool> Tool_CreateOptimizePdf();
