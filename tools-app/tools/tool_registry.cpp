#include "tools-app/tools/tool_registry.h"

#include "base/text/string_util.h"
#include "tools-app/tools/create/creating_tool.h"
#include "tools-app/tools/hyperlinks/add_hyperlink_tool.h"
#include "tools-app/tools/image_export/images_from_pdf_tool.h"
#include "tools-app/tools/pdf_tools/rewriting_tools.h"
#include "tools-app/tools/pdf_tools/split_merge_tool.h"
#include "tools-app/tools/select_wizard_tool.h"
#include "tools-app/tools/send/send_files_tool.h"
#include "tools-app/tools/text_export/text_from_pdf_tool.h"

CToolRegistry::CToolRegistry() {
  tools_.push_back(std::make_unique<CSelectWizardTool>());
  tools_.push_back(Tool_CreateImagesToPdf());
  tools_.push_back(Tool_CreateTextToPdf());
  tools_.push_back(Tool_CreateScanToPdf());
  tools_.push_back(Tool_CreateEditBookmarks());
  tools_.push_back(Tool_CreateSplitMerge());
  tools_.push_back(Tool_CreatePagesSetup());
  tools_.push_back(Tool_CreateOptimizePdf());
  tools_.push_back(Tool_CreateExtractPages());
  tools_.push_back(std::make_unique<CImagesFromPdfTool>());
  tools_.push_back(std::make_unique<CTextFromPdfTool>());
  tools_.push_back(std::make_unique<CSendFilesTool>());
  tools_.push_back(std::make_unique<CAddHyperlinkTool>());
}

CWizardTool* CToolRegistry::FindById(ToolId id) const {
  for (const auto& tool : tools_) {
    if (tool->Info().id == id) return tool.get();
  }
  return nullptr;
}

CWizardTool* CToolRegistry::FindByName(WStringView internal_name) const {
  for (const auto& tool : tools_) {
    if (Str_EqualsNoCase(tool->Info().internal_name, internal_name)) return tool.get();
  }
  return nullptr;
}
