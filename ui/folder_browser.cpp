#include "ui/folder_browser.h"
// After windows.h.
#include <shlobj.h>

#include "base/win/scoped_handle.h"
#include "ui/translation.h"

namespace {

int CALLBACK OnBrowseEvent(HWND window, UINT event, LPARAM, LPARAM start_folder) {
  if (event == BFFM_INITIALIZED) {
    CWindowRef(window).Send(BFFM_SETSELECTIONW, TRUE, start_folder);
    Ui_TranslateWindow(window);
  }
  // Keeps the dialog open on a name that is no folder.
  return event == BFFM_VALIDATEFAILEDW;
}

}  // namespace

std::optional<std::wstring> Ui_BrowseForFolder(HWND owner, const std::wstring& start_folder,
                                               const std::wstring& title) {
  BROWSEINFOW request = {.hwndOwner = owner,
                         .lpszTitle = title.c_str(),
                         .ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE,
                         .lpfn = OnBrowseEvent,
                         .lParam = reinterpret_cast<LPARAM>(start_folder.c_str())};
  const CScopedResource<LPITEMIDLIST, CoTaskMemFree> item(SHBrowseForFolderW(&request));
  // The empty list is the Desktop, which this resolves like any other folder.
  wchar_t path[MAX_PATH];
  if (!item || !SHGetPathFromIDListW(item.Get(), path)) return std::nullopt;
  std::wstring folder = path;
  if (!folder.ends_with(L'\\')) folder += L'\\';
  return folder;
}
