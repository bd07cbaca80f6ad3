#include "tools-app/controls/prompts/image_chooser.h"
// After windows.h.
#include <shlobj.h>

#include "imaging/dialogs/iqv_dialogs.h"
#include "tools-app/settings/app_util.h"
#include "tools-app/settings/settings_tree.h"

std::wstring App_GetOpenDialogKey() {
  return App_JoinRegistryPath({kAppRegistryKey, L"Settings", L"IQV_OpenDialog"});
}

std::wstring App_GetSaveDialogKey() {
  return App_JoinRegistryPath({kAppRegistryKey, L"Settings", L"IQV_SaveDialog"});
}

std::optional<std::wstring> App_BrowseImageFile(std::wstring_view current_path, HWND owner) {
  std::wstring folder = App_GetFolderPart(current_path);
  wchar_t documents[MAX_PATH];
  if (folder.empty() && SHGetSpecialFolderPathW(nullptr, documents, CSIDL_PERSONAL, FALSE)) {
    folder = documents;
  }
  const auto paths =
      IQV_RunOpenDialog(owner, {.folder = folder, .registry_key = App_GetOpenDialogKey()});
  if (paths.empty()) return std::nullopt;
  return paths.front();
}
