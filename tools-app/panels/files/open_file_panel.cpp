#include "tools-app/panels/files/open_file_panel.h"

#include "base/io/file_system.h"
#include "base/text/string_util.h"
#include "resources/pdfkorrin3/panels/file_panels.h"
#include "tools-app/model/items/document_item.h"
#include "tools-app/model/items/input_file_item.h"
#include "tools-app/model/items/mapped_file_node.h"
#include "ui/translation.h"

namespace {

constexpr UINT_PTR kUpdateTimer = 257;
constexpr UINT kUpdateDelayMs = 200;

std::wstring_view DefaultPrompt(FileContent content) {
  switch (content) {
    case FileContent::kText:
      return L"Please specify the required Text file to open";
    case FileContent::kImages:
      return L"Please specify the required Image file to open";
    case FileContent::kDocuments:
      return L"Please specify the required PDF file to open";
    default:
      return L"Please specify the required file to open:";
  }
}

ItemPtr CreateItem(FileContent content, const std::wstring& path) {
  switch (content) {
    case FileContent::kImages:
      return std::make_shared<CInputFileItem>(path, true);
    case FileContent::kDocuments:
      return std::make_shared<CDocumentItem>(path, true);
    default:
      return std::make_shared<CMappedFileNode>(path, true);
  }
}

}  // namespace

COpenFilePanel::COpenFilePanel(CSettingsTree& settings, CGuardedItemArray& inputs,
                               FileContent content, std::wstring_view prompt)
    : COptionPanel(IDD_OPEN_FILE, settings),
      inputs_(inputs),
      content_(content),
      prompt_(prompt.empty() ? DefaultPrompt(content) : prompt),
      info_(content, &inputs) {}

void COpenFilePanel::InitControls() {
  Picture().SetIcon(IDI_OPEN_FILE);
  info_.CreateInPlaceOf(Item(IDC_OPEN_FILE_INFO));
  Retranslate();
  SetResizeRules(
      {{IDC_PROMPT, kSizeX}, {IDC_OPEN_FILE_PATH, kSizeX}, {IDC_OPEN_FILE_BROWSE, kMoveX}});
}

void COpenFilePanel::Retranslate() {
  COptionPanel::Retranslate();
  Item(IDC_PROMPT).SetText(Ui_Translate(prompt_));
  info_.Retranslate();
}

void COpenFilePanel::SetFileName(std::wstring_view path) {
  Item(IDC_OPEN_FILE_PATH).SetText(path);
  OnEdited(IDC_OPEN_FILE_PATH);
}

void COpenFilePanel::OnEdited(int id) {
  if (id == IDC_OPEN_FILE_BROWSE &&
      !Ui_Notify(window_, kPanelBrowseRequest, NotifyPhase::kCommand, BN_CLICKED, id)) {
    Browse();
  }
  update_pending_ = true;
  Defer(kUpdateTimer, kUpdateDelayMs);
}

void COpenFilePanel::Browse() {
  CFileDialogEx dialog({.folder = settings_.GetText(kKeyGeneralSourceFolderName),
                        .filters = Ui_GetFileFilters(content_)});
  if (!dialog.DoModal()) return;
  settings_.SetText(kKeyGeneralSourceFolderName, dialog.Folder());
  Item(IDC_OPEN_FILE_PATH).SetText(dialog.Path());
}

void COpenFilePanel::OnTimer(UINT_PTR) { Save(); }

bool COpenFilePanel::Save() {
  if (!std::exchange(update_pending_, false)) return false;
  // The pane's worker must have let go of the old item before the list drops it.
  info_.SetCurrentItem(nullptr, /*force=*/false, /*wait=*/true);
  info_.SetCurrentItem(MakeInputItem(Item(IDC_OPEN_FILE_PATH).Text()));
  Ui_Notify(window_, kPanelSelectionChanged, NotifyPhase::kAfter);
  return true;
}

void COpenFilePanel::PausePreview() {
  info_.SetCurrentItem(nullptr, /*force=*/false, /*wait=*/true);
}

void COpenFilePanel::ResumePreview() {
  const auto lock = inputs_.Lock();
  info_.SetCurrentItem(inputs_.empty() ? nullptr : inputs_[0].get());
}

void COpenFilePanel::OnDestroy() { info_.SetCurrentItem(nullptr, /*force=*/false, /*wait=*/true); }

CItemNode* COpenFilePanel::MakeInputItem(const std::wstring& path) {
  const auto lock = inputs_.Lock();
  const bool exists = !path.empty() && File_Exists(path);
  CPathInfo* present = inputs_.empty() ? nullptr : inputs_[0]->GetPathInfo();
  if (exists && present && Path_SameFile(present->Path(), path)) {
    present->SetPath(path, /*query=*/true);
    // Another tool may have left several inputs, and this one works on the file that is shown.
    while (inputs_.size() > 1) inputs_.DeleteAt(inputs_.size() - 1);
  } else {
    inputs_.DeleteAll();
    if (exists) inputs_.Add(CreateItem(content_, path));
  }
  return inputs_.empty() ? nullptr : inputs_[0].get();
}
