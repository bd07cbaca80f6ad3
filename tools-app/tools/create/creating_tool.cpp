#include "tools-app/tools/create/creating_tool.h"

#include "tools-app/tools/pipeline/new_document_ops.h"
#include "tools-app/tools/pipeline/target_saver.h"

bool CCreatingTool::Process(CStageListener& listener) {
  CGuardedItemArray& inputs = App_GetFileList();
  const auto lock = inputs.Lock();
  if (inputs.empty() || NeedsRebuild()) {
    Targets().DeleteAll();
    ForgetSkippedInputs();
    if (!LayOut(listener, inputs)) Targets().DeleteAll();
  }
  if (Targets().empty()) return false;
  MarkProcessed();
  return true;
}

bool CCreatingTool::Save(CStageListener& listener) {
  const auto lock = App_GetFileList().Lock();
  bool is_missing = false;
  const auto report = [&](ErrCode code, WStringView path) {
    is_missing = true;
    FailAloud(listener, code, path);
  };
  const bool saved = Tool_SaveTargets(*this, listener, [&](CDocumentItem& target) {
    return CNewDocumentOps(target, listener, report).Create();
  });
  if (saved) MarkSaved();
  // Pages were left out of the targets: the next run lays the inputs out again.
  if (is_missing) MarkState(kToolInputsChanged);
  return saved;
}

CLayoutCursor::CLayoutCursor(CDocumentList& targets, const CSettingsTree& settings,
                             ConversionMode mode)
    : targets_(targets), mode_(mode) {
  Set_LoadPageSetup(&setup_, settings);
}

PdfwRect CLayoutCursor::ContentBox() const {
  const PdfwRect &media = setup_.media_box, &margins = setup_.margins;
  return {media.left + margins.left, media.top - margins.top, media.right - margins.right,
          media.bottom + margins.bottom};
}

void CLayoutCursor::BeginInput(WStringView path) {
  input_ = path;
  if (mode_ != ConversionMode::kOneFileToOne) return;
  document_ = nullptr;
  page_ = nullptr;
}

void CLayoutCursor::NewPage() {
  if (!document_ || mode_ == ConversionMode::kOneToOne) {
    document_ = targets_.AddNew<CDocumentItem>();
    document_->number = static_cast<int32_t>(targets_.size() - 1);
    document_->path.SetPath(input_, false, PathRole::kMacro);
  }
  page_ = Tool_GetPageList(*document_).AddNew<CPageNode>();
  page_->record = {setup_.rotation, setup_.crop_box, setup_.media_box};
}
