#include "tools-app/pages/output/destination_panel.h"

#include "base/io/file_system.h"
#include "base/text/path.h"
#include "resources/pdfkorrin3/pages.h"
#include "tools-app/controls/prompts/ui_requests.h"
#include "tools-app/model/text/output_name.h"
#include "tools-app/panels/macro_menu.h"
#include "tools-app/settings/app_util.h"
#include "ui/folder_browser.h"

#include <shlwapi.h>

namespace {

bool CreateFolder(const WString& folder) {
  for (;;) {
    const ErrCode result = File_CreateFolders(folder);
    if (File_IsFolder(folder)) return true;
    const WString reason = App_GetErrorText(Err_Failed(result) ? result : kErrPathNotFound);
    if (App_MessageBoxF(kBoxError | kBoxRetryCancel, L"Folder '%s' creation failed:\n\n%s", folder,
                        reason) != IDRETRY) {
      return false;
    }
  }
}

}  // namespace

CDestinationPanel::CDestinationPanel(CSettingsTree& settings, uint32_t allowed_macros,
                                     std::wstring_view tool)
    : COptionPanel(IDD_DESTINATION, settings), allowed_macros_(allowed_macros), tool_(tool) {}

void CDestinationPanel::InitControls() {
  fields_.Text(IDC_DESTINATION_FOLDER, Setting(kKeyGeneralDestinationFolderName));
  fields_.Check(IDC_DESTINATION_SOURCE_FOLDER, Setting(kKeyGeneralDestinationUseSourceFolder));
  fields_.Text(IDC_DESTINATION_NAME, Setting(kKeyGeneralDestinationFileName));
  fields_.Check(IDC_DESTINATION_VIEW, Setting(kKeyGeneralViewAutomatic));
  Button(IDC_DESTINATION_MACROS).ShowDropPart();
  SetResizeRules({{IDC_PROMPT, kSizeX},
                  {IDC_SECOND_PROMPT, kSizeX},
                  {IDC_THIRD_PROMPT, kSizeX},
                  {IDC_DESTINATION_FOLDER, kSizeX},
                  {IDC_DESTINATION_BROWSE, kMoveX},
                  {IDC_DESTINATION_NAME_HINT, kSizeX},
                  {IDC_DESTINATION_NAME, kSizeX},
                  {IDC_DESTINATION_MACROS, kMoveX}});
}

void CDestinationPanel::UpdateControls() {
  EnableItems({IDC_DESTINATION_FOLDER, IDC_DESTINATION_BROWSE},
              !IsItemChecked(IDC_DESTINATION_SOURCE_FOLDER));
  Ui_Notify(*this, kPanelRecordEdited, NotifyPhase::kAfter);
}

bool CDestinationPanel::OnCommand(int id, int code) {
  if (id == IDC_DESTINATION_BROWSE) {
    Browse();
  } else if (id == IDC_DESTINATION_MACROS) {
    Ui_OnMacroButton(Button(id), code, Item(IDC_DESTINATION_NAME), allowed_macros_);
  } else {
    return COptionPanel::OnCommand(id, code);
  }
  return true;
}

void CDestinationPanel::Browse() {
  const CWindowRef folder = Item(IDC_DESTINATION_FOLDER);
  const std::wstring title = Ui_Translate(L"Select target folder for file(s) creation:");
  if (const auto chosen = Ui_BrowseForFolder(window_, folder.Text(), title))
    folder.SetText(*chosen);
}

bool CDestinationPanel::Save() {
  const std::wstring folder = Item(IDC_DESTINATION_FOLDER).Text();
  if (!folder.empty() && PathIsRelativeW(folder.c_str())) {
    Item(IDC_DESTINATION_FOLDER).SetText(File_GetFullPath(folder));
  }
  return COptionPanel::Save();
}

bool CDestinationPanel::HasDestination() const {
  return IsItemChecked(IDC_DESTINATION_SOURCE_FOLDER) ||
         !Item(IDC_DESTINATION_FOLDER).Text().empty();
}

// The name is read as the command line reads its output, and refused for what it would refuse.
bool CDestinationPanel::CheckName() const {
  const WString& name = settings_.GetText(kKeyGeneralDestinationFileName);
  // Below the folder, a drive that no folder of its own follows is part of the name, as after a
  // folder on the command line; a whole path of the name's own is taken as it stands.
  const bool whole = (!name.empty() && Path_IsSeparator(name[0])) ||
                     (name.size() >= 3 && name[1] == ':' && Path_IsSeparator(name[2]));
  const std::vector<OutputNameFault> faults =
      Tool_FindOutputNameFaults(whole ? name : W("\\") + name, allowed_macros_);
  if (faults.empty()) return true;
  const WString where = Ui_Format(L"the file name %s", name);
  WString text;
  for (const OutputNameFault& fault : faults)
    text += (text.empty() ? L"" : L"\n") +
            Tool_DescribeOutputNameFault(fault, where, tool_, allowed_macros_);
  App_MessageBoxF(kBoxError | kBoxOk, L"%s\n\nPlease correct the File Name.", text);
  return false;
}

bool CDestinationPanel::CheckDestination() {
  Save();
  faulty_field_ = IDC_DESTINATION_NAME;
  if (!CheckName()) return false;
  faulty_field_ = IDC_DESTINATION_FOLDER;
  if (settings_.GetBool(kKeyGeneralDestinationUseSourceFolder)) return true;
  const WString& folder = settings_.GetText(kKeyGeneralDestinationFolderName);
  if (folder.empty()) {
    App_MessageBoxF(kBoxError | kBoxOk,
                    L"The Destination Folder cannot be empty!\n\n"
                    L"Please type the valid Destination Folder name.");
  } else if (File_Exists(folder.substr(0, folder.find_last_not_of(L'\\') + 1))) {
    App_MessageBoxF(
        kBoxError | kBoxOk,
        L"The path '%s' is not folder.\n\nPlease specify correct destination folder name.", folder);
  } else {
    return File_IsFolder(folder) || CreateFolder(folder);
  }
  return false;
}

void CDestinationPanel::SelectFaultyText() const {
  const CWindowRef field = Item(faulty_field_ ? faulty_field_ : IDC_DESTINATION_FOLDER);
  field.Focus();
  field.Send(EM_SETSEL, 0, -1);
  field.Send(EM_SCROLLCARET);
}
