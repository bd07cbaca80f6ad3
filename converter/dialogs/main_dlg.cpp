#include "converter/dialogs/main_dlg.h"

// After windows.h.
#include <shellapi.h>

#include "base/io/file_system.h"
#include "base/text/path.h"
#include "base/win/folders.h"
#include "converter/dialogs/about_dlg.h"
#include "converter/dialogs/failures_dlg.h"
#include "converter/dialogs/lang_dlg.h"
#include "converter/documents/watch_list.h"
#include "converter/driver/driver_keys.h"
#include "converter/program_title.h"
#include "resources/brenna2pdf/ids.h"
#include "ui/draw/icons.h"
#include "ui/file_dialog.h"
#include "ui/folder_browser.h"
#include "ui/translation.h"

namespace {

constexpr wchar_t kWatchListName[] = L"folders.wch";
constexpr wchar_t kHelpFileName[] = L"PDFQhp30.chm";

std::vector<FileFilter> MakeFilters() {
  std::vector<FileFilter> filters = {{L"All Supported formats"}};
  for (const OfficeAppInfo& info : kOfficeApps) {
    filters.push_back({WString(info.filter_name), WString(info.patterns)});
    filters[0].patterns += (filters[0].patterns.empty() ? L"" : L";") + filters.back().patterns;
  }
  return filters;
}

}  // namespace

CMainDlg::CMainDlg(const CDriverPreferences* preferences, LanguageChoice language,
                   WString driver_printer)
    : CDialog(IDD_MAIN),
      preferences_(*preferences),
      language_(std::move(language)),
      driver_printer_(std::move(driver_printer)),
      watch_list_file_(File_GetFullPath(kWatchListName)) {}

void CMainDlg::OnInit() {
  Center();
  Send(WM_SETICON, ICON_BIG, Ui_GetIcon(IDI_CONVERTER, GetSystemMetrics(SM_CXICON)));
  Send(WM_SETICON, ICON_SMALL, Ui_GetIcon(IDI_CONVERTER, GetSystemMetrics(SM_CXSMICON)));
  Ui_TranslateMenu(GetMenu(window_));
  std::vector<const wchar_t*> refused;
  const RunOptions options = RunOptions::Load(&refused);
  Item(IDC_SHOW_GUI).SetChecked(options.show_application);
  Item(IDC_AUTOMATIC).SetChecked(options.process_watched_at_once);

  tree_.Attach(Item(IDC_TREE));
  run_.emplace(static_cast<Host*>(this), window_, &tree_, &tasks_, driver_printer_);
  drop_target_.emplace(Item(IDC_TREE), [this](std::vector<WString> paths) {
    tasks_.Post([=, this] { AddPaths(paths); });
  });
  OnRunChanged();
  SetInitialFocus(IDC_TREE);
  tasks_.Post([this, refused] {
    for (const wchar_t* label : refused) WarnKeptOption(label);
    WatchListedFolders();
  });
}

bool CMainDlg::OnCommand(int id, int /*code*/) {
  switch (id) {
    case IDCANCEL:
    case ID_EXIT:
      CloseDialog(id);
      return true;
    case IDOK:
      run_->Start();
      break;
    case IDC_ADD:
      AddDocuments();
      break;
    case IDC_FOLDER:
      if (const auto folder = Ui_BrowseForFolder(window_, {}, {})) AddFolder(*folder);
      break;
    case IDC_DELETE:
      tree_.DeleteSelection();
      break;
    case IDC_DELETE_ALL:
      tree_.DeleteAll();
      break;
    case ID_LANGUAGE:
      OnLanguage();
      return true;
    case ID_DOCUMENT:
      preferences_.Edit(language_.id);
      break;
    case ID_SHOW_HELP:
      OnHelp();
      break;
    case ID_ABOUT:
      CAboutDlg().RunModal(window_);
      break;
    default:
      return false;
  }
  OnRunChanged();
  return true;
}

MessageResult CMainDlg::OnMessage(const WindowMessage& message) {
  // The default printer must be put back also when the user logs off.
  if (message.id == WM_ENDSESSION && message.wparam) ShutDown();
  if (!run_) return CDialog::OnMessage(message);
  if (message.id == CWindowTasks::kMessage) {
    tasks_.RunPending();
    return 0;
  }
  if (const MessageResult answer = run_->OnDriverMessage(message.id, message.lparam)) return answer;
  return CDialog::OnMessage(message);
}

bool CMainDlg::WantsApplicationShown() const { return Item(IDC_SHOW_GUI).IsChecked(); }

void CMainDlg::OnRunChanged() {
  const CWindowRef go = Item(IDOK);
  const bool usable = run_->IsRunning() || !tree_.IsEmpty();
  if (!usable && go.HasFocus()) Item(IDC_TREE).Focus();
  go.SetText(Ui_Translate(run_->IsRunning() ? L"Wait..." : L"Go"));
  go.Enable(usable);
}

void CMainDlg::ShowProblem(const WString& text) {
  MessageBoxW(window_, text.c_str(), kProgramTitle.data(), MB_ICONERROR | MB_SYSTEMMODAL);
}

void CMainDlg::ShowFailures(const WString& list) { CFailuresDlg(list).RunModal(window_); }

bool CMainDlg::Ask(const WString& question) const {
  return MessageBoxW(window_, question.c_str(), kProgramTitle.data(), MB_YESNO | MB_SYSTEMMODAL) ==
         IDYES;
}

void CMainDlg::WatchListedFolders() {
  WString doubt;
  const std::vector<WString> folders = Conv_LoadWatchedFolders(watch_list_file_, &doubt);
  if (!doubt.empty()) {
    const WString warning = Ui_Format(L"The list of folders in '%s': %s.", watch_list_file_, doubt);
    MessageBoxW(window_, warning.c_str(), Ui_Translate(L"Application warning").c_str(), MB_OK);
  }
  for (const WString& folder : folders) {
    if (File_IsFolder(folder)) {
      Watch(folder);
      continue;
    }
    WarnMissingFolder(folder);
  }
  watch_list_loaded_ = true;
}

void CMainDlg::WarnKeptOption(const wchar_t* label) {
  const WString warning = Ui_Format(
      L"The value that an earlier run kept for '%s' is not 0 or 1, so the box shows its default, "
      L"and its state is kept when Brenna2PDF ends.",
      Ui_Translate(label));
  MessageBoxW(window_, warning.c_str(), Ui_Translate(L"Application warning").c_str(), MB_OK);
}

void CMainDlg::WarnMissingFolder(const WString& folder) {
  WStringView bare = folder;
  while (bare.size() > 1 && bare.back() == L'\\') bare.remove_suffix(1);
  const WString warning = Ui_Format(
      File_Exists(bare) ? L"'%s' can't be watched, because it is a file, not a folder. Please "
                          L"correct the list of folders in '%s'."
                        : L"Folder '%s' can't be watched, because it doesn't exist. Please correct "
                          L"the list of folders in '%s'.",
      folder, watch_list_file_);
  MessageBoxW(window_, warning.c_str(), Ui_Translate(L"Application warning").c_str(), MB_OK);
}

void CMainDlg::Watch(const WString& folder) {
  const auto arrived = [this](std::vector<WString> paths) {
    tasks_.Post([=, this] {
      std::vector<WString> refused;
      for (const WString& path : paths) {
        if (tree_.AddFile(path)) {
          run_->OnNewVersion(path);
        } else {
          refused.push_back(path);
        }
      }
      run_->Start();
      OnRunChanged();
      run_->Refuse(refused);
    });
  };
  const auto gone = [this, folder] {
    tasks_.Post([=, this] {
      tree_.StopWatching(folder);
      WarnMissingFolder(folder);
    });
  };
  const CFolderWatcher* watcher = tree_.StartWatcher(folder, arrived, gone);
  if (!watcher || !watcher->FoundDocumentsAtStart()) return;
  if (Item(IDC_AUTOMATIC).IsChecked() ||
      Ask(Ui_Format(
          L"'%s' folder contains files that may be processed. Would you like to process them now?",
          folder))) {
    const std::vector<WString> refused = tree_.AddFolderFiles(folder);
    run_->Start();
    OnRunChanged();
    run_->Refuse(refused);
  }
}

void CMainDlg::AddDocuments() {
  CFileDialogEx dialog(
      {.flags = OFN_ALLOWMULTISELECT | OFN_HIDEREADONLY, .filters = MakeFilters()});
  if (dialog.DoModal(window_)) AddPaths(dialog.Paths());
}

void CMainDlg::AddPaths(const std::vector<WString>& paths) {
  std::vector<WString> refused;
  for (const WString& path : paths) {
    if (File_IsFolder(path)) {
      AddFolder(path);
    } else if (File_Exists(path) && !tree_.AddFile(path)) {
      refused.push_back(path);
    }
  }
  OnRunChanged();
  run_->Refuse(refused);
}

void CMainDlg::AddFolder(const WString& folder) {
  if (Ask(Ui_Format(L"Would you like to add the folder '%s' as a watched one?", folder))) {
    Watch(folder);
  } else {
    run_->Refuse(tree_.AddFolderFiles(folder));
  }
}

void CMainDlg::OnLanguage() {
  CLangDlg dialog(language_);
  if (dialog.RunModal(window_) != IDOK) return;
  dialog.Choice().Save();
  dialog.Choice().Apply();
  MessageBoxW(window_,
              Ui_Translate(L"Please restart the application to complete the changes.").c_str(),
              kProgramTitle.data(), MB_OK);
  CloseDialog(0);
}

void CMainDlg::OnHelp() {
  const WString drivers_folder =
      CRegistryKey::OpenToRead(HKEY_CURRENT_USER, kDriverKey).ReadText(L"HelpPath").value_or(L"");
  for (const WString& folder : {File_GetProgramFolder(), drivers_folder}) {
    const WString file = Path_Join(folder, kHelpFileName);
    if (folder.empty() || !File_Exists(file)) continue;
    ShellExecuteW(nullptr, L"open", file.c_str(), nullptr, folder.c_str(), SW_SHOWNORMAL);
    return;
  }
  ShowProblem(Ui_Translate(L"Can't find PDFQhp30.chm file."));
}

void CMainDlg::ShutDown() {
  if (!run_) return;
  RunOptions{WantsApplicationShown(), Item(IDC_AUTOMATIC).IsChecked()}.Save();
  if (watch_list_loaded_) Conv_SaveWatchedFolders(watch_list_file_, tree_.WatchedFolders());
  drop_target_.reset();
  tree_.DeleteAll();
  run_->Stop();
  run_.reset();
}

void CMainDlg::CloseDialog(int exit_code) {
  SetCursor(LoadCursorW(nullptr, IDC_WAIT));
  ShutDown();
  Destroy();
  PostQuitMessage(exit_code);
}
