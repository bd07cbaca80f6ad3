#include "tools-app/tools/create/creating_tool.h"

#include <algorithm>

#include "base/io/file_system.h"
#include "lang/lang_manager.h"
#include "tools-app/model/items/input_file_item.h"
#include "tools-app/model/items/item_walks.h"
#include "tools-app/settings/app_errors.h"
#include "tools-app/settings/keys.h"
#include "tools-app/tools/pipeline/new_document_ops.h"
#include "tools-app/tools/pipeline/target_saver.h"

namespace {

WString PathOf(const ItemPtr& input) {
  const CPathInfo* file = Ui_GetItemFileRecord(input.get());
  return file ? file->Path() : WString();
}

// What the edits were made on, which tells a file only renamed away and back from one written.
std::optional<Md5Digest> EditedContent(CItemNode& input) {
  const CInputFileItem* owner = Ui_GetInputFileItem(&input, false);
  return owner ? owner->content_edited : std::nullopt;
}

}  // namespace

CWizardTool::InputCheck CCreatingTool::CheckInputs(CStageListener& listener) {
  CGuardedItemArray& inputs = App_GetFileList();
  const auto lock = inputs.Lock();
  // An edit made on what a file held is not put on what it holds now, nor is the file read again
  // without it: the file is named and nothing is written.
  bool edits_lost = false;
  for (const ItemPtr& input : inputs) {
    CPathInfo* file = Ui_GetItemFileRecord(input.get());
    if (!file || !input->HasFlag(kItemEdited) || !input->HasFlag(kItemFromFile) ||
        file->HoldsAsRead(EditedContent(*input))) {
      continue;
    }
    FailAloud(listener, File_Exists(file->Path()) ? kErrAppInputChanged : kErrFileNotFound,
              file->Path());
    edits_lost = true;
  }
  if (edits_lost) return InputCheck::kStop;
  // Process lays them out anyway.
  if (NeedsRebuild()) return InputCheck::kCurrent;
  if (inputs.size() != inputs_as_read_.size()) return InputCheck::kChanged;
  for (size_t i = 0; i < inputs.size(); ++i) {
    const InputAsRead& read = inputs_as_read_[i];
    const WString path = PathOf(inputs[i]);
    if (path != read.path || CSourceFile::Compare(read.state, path) != SourceChange::kNone ||
        (read.skipped && !WasSkipped(path))) {
      return InputCheck::kChanged;
    }
  }
  return InputCheck::kCurrent;
}

bool CCreatingTool::Process(CStageListener& listener) {
  CGuardedItemArray& inputs = App_GetFileList();
  const auto lock = inputs.Lock();
  if (inputs.empty() || NeedsRebuild()) {
    Targets().DeleteAll();
    ForgetSkippedInputs();
    // Taken before the files are read: a change while they are read shows at the next run.
    inputs_as_read_.clear();
    for (const ItemPtr& input : inputs) {
      const WString path = PathOf(input);
      inputs_as_read_.push_back({path, File_GetState(path)});
    }
    if (!LayOut(listener, inputs)) Targets().DeleteAll();
    for (InputAsRead& read : inputs_as_read_) read.skipped = WasSkipped(read.path);
  }
  if (Targets().empty()) return false;
  MarkProcessed();
  return true;
}

bool CCreatingTool::Save(CStageListener& listener) {
  const auto lock = App_GetFileList().Lock();
  bool is_missing = false;
  const auto report = [&](ErrCode code, WStringView subject) {
    if (Err_IsWarning(code))
      return Warn(listener, code, subject, Lang_Translate(kPictureReadInPart));
    is_missing = true;
    FailAloud(listener, code, subject);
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
  // An edge of the crop box that the options leave out is that of the new page.
  const std::pair<WStringView, double PdfwRect::*> crop_edges[] = {
      {kKeyDocumentPageCropBoxLeft, &PdfwRect::left},
      {kKeyDocumentPageCropBoxTop, &PdfwRect::top},
      {kKeyDocumentPageCropBoxRight, &PdfwRect::right},
      {kKeyDocumentPageCropBoxBottom, &PdfwRect::bottom},
  };
  for (const auto& [key, edge] : crop_edges) {
    if (!settings.GetEntry(key).IsAssigned()) setup_.crop_box.*edge = setup_.media_box.*edge;
  }
}

// Readers show the part of the page that both boxes hold, and the margins lie within it.
PdfwRect CLayoutCursor::ContentBox() const {
  const PdfwRect &media = setup_.media_box, &crop = setup_.crop_box, &margins = setup_.margins;
  const auto low = [](const PdfwRect& box, double PdfwRect::*one, double PdfwRect::*other) {
    return std::min(box.*one, box.*other);
  };
  const auto high = [](const PdfwRect& box, double PdfwRect::*one, double PdfwRect::*other) {
    return std::max(box.*one, box.*other);
  };
  PdfwRect shown = {std::max(low(media, &PdfwRect::left, &PdfwRect::right),
                             low(crop, &PdfwRect::left, &PdfwRect::right)),
                    std::min(high(media, &PdfwRect::top, &PdfwRect::bottom),
                             high(crop, &PdfwRect::top, &PdfwRect::bottom)),
                    std::min(high(media, &PdfwRect::left, &PdfwRect::right),
                             high(crop, &PdfwRect::left, &PdfwRect::right)),
                    std::max(low(media, &PdfwRect::top, &PdfwRect::bottom),
                             low(crop, &PdfwRect::top, &PdfwRect::bottom))};
  // A crop box beside the page shows nothing of it; the page is laid out as if it had none.
  if (shown.left >= shown.right || shown.bottom >= shown.top) shown = media;
  return {shown.left + margins.left, shown.top - margins.top, shown.right - margins.right,
          shown.bottom + margins.bottom};
}

void CLayoutCursor::BeginInput(WStringView path) {
  input_ = path;
  input_pages_ = 0;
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
  page_->made_from = input_;
  page_->made_from_page = input_pages_++;
}
