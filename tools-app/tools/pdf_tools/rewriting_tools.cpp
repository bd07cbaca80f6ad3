#include "tools-app/tools/pdf_tools/rewriting_tools.h"

#include "resources/pdfkorrin3/icons.h"
#include "tools-app/tools/pipeline/pdf_document_ops.h"
#include "tools-app/tools/pipeline/target_saver.h"

namespace {

constexpr ToolInfo kEditBookmarks = {
    ToolId::kEditBookmarks,           W("EditBookmarks"),  ToolGroup::kReadsPdf, W("Bookmarks"),
    W("Add or Modify PDF Bookmarks"), W("Edit Bookmarks"), IDI_TOOL_BOOKMARKS};
constexpr ToolInfo kPagesSetup = {
    ToolId::kPagesSetup,
    W("PagesSetup"),
    ToolGroup::kReadsPdf,
    W("Edit Page/Content Settings"),
    W("Change Page size, Crop, Rotate, add Watermarks, edit Thumbnails, etc."),
    W("Modify the properties of PDF pages within a file"),
    IDI_TOOL_PAGE_SETUP};
constexpr ToolInfo kOptimizePdf = {ToolId::kOptimizePdf,
                                   W("OptimizePDF"),
                                   ToolGroup::kReadsPdf,
                                   W("Simple Optimization of PDF(s)"),
                                   W("Compress Fonts, Streams, Remove unused objects, etc..."),
                                   {},
                                   IDI_TOOL_OPTIMIZE};

}  // namespace

CRewritingTool::CRewritingTool(const ToolInfo& info, uint32_t parts, uint32_t rights,
                               std::initializer_list<WStringView> settings_groups)
    : CPdfInputTool(info, settings_groups, parts | kPartSettings | kPartStructure),
      parts_(parts),
      rights_(rights) {}

bool CRewritingTool::Open(CStageListener& listener) {
  const bool opened = CPdfInputTool::Open(listener);
  PrepareOutputList();
  return opened;
}

bool CRewritingTool::Save(CStageListener& listener) {
  PrepareOutputList();
  const bool saved = Tool_SaveTargets(
      *this, listener, [&](CDocumentItem& document) { return SaveDocument(listener, document); });
  if (saved) MarkSaved();
  return saved;
}

ErrCode CRewritingTool::SaveDocument(CStageListener& listener, CDocumentItem& document) {
  CPdfDocumentOps ops(document, listener);
  // An earlier save that marked or signed the document has let go of it.
  if (!document.edit_document) RETURN_IF_FAILED(ops.OpenDocument());
  uint32_t rights = 0;
  RETURN_IF_FAILED(ops.RightsToWrite(parts_ & kPartStructure, &rights));
  RETURN_IF_FAILED(ops.GrantRights(rights));
  listener.SetText(StageBar::kStep, W("Saving Document Settings..."));
  RETURN_IF_FAILED(ops.WriteSettings());
  if (parts_ & kPartStructure) {
    listener.SetText(StageBar::kStep, W("Saving Document Structure..."));
    RETURN_IF_FAILED(ops.SaveStructure());
  }
  if (!(parts_ & kPartBookmarks)) return kOk;
  listener.SetText(StageBar::kStep, W("Saving Document Bookmarks..."));
  return ops.SaveBookmarks();
}

// Bookmarks are assembling. What else the tools write needs the rights that the save finds it
// needs, from what differs from the file.
std::unique_ptr<CWizardTool> Tool_CreateEditBookmarks() {
  return std::make_unique<CRewritingTool>(
      kEditBookmarks, kPartSettings | kPartStructure | kPartBookmarks, kPdfRightAssemble);
}

std::unique_ptr<CWizardTool> Tool_CreatePagesSetup() {
  return std::make_unique<CRewritingTool>(kPagesSetup, kPartSettings | kPartStructure, 0);
}

std::unique_ptr<CWizardTool> Tool_CreateOptimizePdf() {
  // Only what it does to the file, as the settings say, needs rights.
  return std::make_unique<CRewritingTool>(kOptimizePdf, kPartSettings, 0);
}
