#include "tools-app/tools/pdf_tools/rewriting_tools.h"

#include "base/io/file_system.h"
#include "base/io/source_file.h"
#include "imaging/codecs/iqv_image.h"
#include "lang/lang_manager.h"
#include "resources/pdfkorrin3/icons.h"
#include "tools-app/model/items/page_node.h"
#include "tools-app/model/items/thumbnail_holder.h"
#include "tools-app/settings/app_errors.h"
#include "tools-app/settings/failure_report.h"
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

constexpr int32_t kQuarterTurn = 90;
constexpr int32_t kFullTurn = 360;

// The wizard edits the pages on its page setup page. From the command line, the page keys that the
// options file gives apply to every page, and those it leaves out keep what each page has.
class CPagesSetupTool final : public CRewritingTool {
 public:
  CPagesSetupTool() : CRewritingTool(kPagesSetup, kPartSettings | kPartStructure, 0) {}

 protected:
  // The page setup page shows the pictures of the pages that the file holds.
  bool ShowsOpenSources() const override { return true; }
  bool Save(CStageListener& listener) override {
    if (!listener.IsInteractive() && !ApplyPageKeys(listener)) return false;
    return CRewritingTool::Save(listener);
  }

 private:
  bool ApplyPageKeys(CStageListener& listener);
  void ApplyPageKeys(CPageNode& page);
};

bool CPagesSetupTool::ApplyPageKeys(CStageListener& listener) {
  const WString& thumbnail = Settings().GetText(kKeyDocumentPageThumbnailFileName);
  // The picture is decoded here, as a file that opens may hold a page that cannot be read, which
  // would leave every page without its thumbnail unsaid.
  ImagePagePtr picture;
  ErrCode code = thumbnail.empty() ? kOk : IQV_LoadPageFromFile(thumbnail, 0, &picture);
  // Damage that a reading met while the file was written is that of the change.
  if (code != kOk && !Err_IsCancelled(code) &&
      CSourceFile::ChangeSinceOpened(thumbnail) != SourceChange::kNone)
    code = kErrAppInputChanged;
  if (Err_Failed(code)) {
    Fail(listener, code, App_KeyedFileSubject(kKeyDocumentPageThumbnailFileName, thumbnail));
    return false;
  }
  // One cut short goes on as far as it could be read, as a watermark's picture does.
  if (Err_IsWarning(code)) Warn(listener, code, thumbnail);
  for (CDocumentItem* source : Sources().All<CDocumentItem>()) {
    for (CPageNode* page : Tool_GetPageList(*source).All<CPageNode>()) ApplyPageKeys(*page);
  }
  return true;
}

void CPagesSetupTool::ApplyPageKeys(CPageNode& page) {
  const CSettingsTree& settings = Settings();
  const auto given = [&](WStringView key) { return settings.GetEntry(key).IsAssigned(); };
  if (given(kKeyDocumentPageRotate)) {
    // A turn that is not a multiple of a quarter is taken towards 0.
    const int32_t turn = settings.GetInt(kKeyDocumentPageRotate) / kQuarterTurn * kQuarterTurn;
    page.record.rotation = (turn % kFullTurn + kFullTurn) % kFullTurn;
  }
  const std::pair<WStringView, double*> edges[] = {
      {kKeyDocumentPageMediaBoxLeft, &page.record.media_box.left},
      {kKeyDocumentPageMediaBoxTop, &page.record.media_box.top},
      {kKeyDocumentPageMediaBoxRight, &page.record.media_box.right},
      {kKeyDocumentPageMediaBoxBottom, &page.record.media_box.bottom},
      {kKeyDocumentPageCropBoxLeft, &page.record.crop_box.left},
      {kKeyDocumentPageCropBoxTop, &page.record.crop_box.top},
      {kKeyDocumentPageCropBoxRight, &page.record.crop_box.right},
      {kKeyDocumentPageCropBoxBottom, &page.record.crop_box.bottom},
  };
  for (const auto& [key, edge] : edges) {
    if (given(key)) *edge = settings.GetReal(key);
  }
  const WString& thumbnail = settings.GetText(kKeyDocumentPageThumbnailFileName);
  if (thumbnail.empty()) return;
  if (CThumbnailHolder* holder = page.GetThumbnail(thumbnail)) {
    holder->scale = settings.GetBool(kKeyDocumentPageThumbnailScale);
    holder->keep_aspect = settings.GetBool(kKeyDocumentPageThumbnailKeepAspect);
  }
}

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
  // A run lets go of the file once it is read, and an earlier save that marked or signed it does.
  RETURN_IF_FAILED(ops.Reopen());
  uint32_t rights = 0;
  CPdfDocumentOps::RightJobs jobs;
  RETURN_IF_FAILED(ops.RightsToWrite(parts_ & kPartStructure, &rights, &jobs));
  if (const ErrCode granted = ops.GrantRights(rights); Err_Failed(granted)) {
    // In revision 2, changing covers assembling.
    const WStringView job = granted == kErrAppAssemblingWithheld || jobs.changing.empty()
                                ? jobs.assembling
                                : jobs.changing;
    document.failed_job = Lang_Translate(job);
    return granted;
  }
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
  class CEditBookmarksTool final : public CRewritingTool {
   public:
    CEditBookmarksTool()
        : CRewritingTool(kEditBookmarks, kPartSettings | kPartStructure | kPartBookmarks,
                         kPdfRightAssemble) {}

   private:
    // The bookmarks page edits the items of the open file.
    bool ShowsOpenSources() const override { return true; }
    // What it still does is write the options file's settings.
    void WarnUnattended(CStageListener& listener) override {
      Warn(listener, kWarnAppBookmarksAsRead, Info().internal_name);
    }
  };
  return std::make_unique<CEditBookmarksTool>();
}

std::unique_ptr<CWizardTool> Tool_CreatePagesSetup() { return std::make_unique<CPagesSetupTool>(); }

std::unique_ptr<CWizardTool> Tool_CreateOptimizePdf() {
  // Only what it does to the file, as the settings say, needs rights.
  return std::make_unique<CRewritingTool>(kOptimizePdf, kPartSettings, 0);
}
