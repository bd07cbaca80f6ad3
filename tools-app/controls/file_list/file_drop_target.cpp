#include "tools-app/controls/file_list/file_drop_target.h"

#include "base/io/file_system.h"
#include "tools-app/controls/prompts/message_box_dlg.h"
#include "tools-app/controls/prompts/ui_requests.h"
#include "ui/dropped_paths.h"

HRESULT CFileDropTarget::QueryInterface(REFIID id, void** object) {
  if (!object) return E_POINTER;
  *object = id == __uuidof(IUnknown) || id == __uuidof(IDropTarget) ? this : nullptr;
  return *object ? S_OK : E_NOINTERFACE;
}

HRESULT CFileDropTarget::DragEnter(IDataObject* data, DWORD keys, POINTL point, DWORD* effect) {
  accepted_ = std::ranges::any_of(Ui_ReadDroppedPaths(data), [&](const std::wstring& path) {
    return File_IsFolder(path) || (matcher_.Matches(path) && File_Exists(path));
  });
  return DragOver(keys, point, effect);
}

HRESULT CFileDropTarget::DragOver(DWORD, POINTL, DWORD* effect) {
  *effect = accepted_ ? DROPEFFECT_LINK : DROPEFFECT_NONE;
  return S_OK;
}

HRESULT CFileDropTarget::DragLeave() {
  accepted_ = false;
  return S_OK;
}

HRESULT CFileDropTarget::Drop(IDataObject* data, DWORD keys, POINTL point, DWORD* effect) {
  DragOver(keys, point, effect);
  if (!std::exchange(accepted_, false)) return S_FALSE;
  std::vector<std::wstring> files;
  for (const std::wstring& path : Ui_ReadDroppedPaths(data)) {
    // The filter only decides whether the drag is accepted: a file that the user names is wanted.
    if (File_Exists(path)) files.push_back(path);
    if (File_IsFolder(path)) std::ranges::move(AskForFolder(path), std::back_inserter(files));
  }
  if (!files.empty()) receiver_(files);
  return S_OK;
}

std::vector<std::wstring> CFileDropTarget::AskForFolder(const std::wstring& folder) const {
  static bool subfolders = false;
  CMessageBoxDlg question(kBoxQuestion | kBoxYesNo,
                          Ui_Format(L"Would you like add files from '%s' folder?", folder),
                          L"Look in subfolders", subfolders);
  if (App_RunModal(question) != IDYES) return {};
  subfolders = question.WasChecked();
  return matcher_.ListFolder(folder, subfolders);
}
