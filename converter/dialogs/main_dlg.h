#pragma once

#include "converter/batch_run.h"
#include "converter/documents/path_drop_target.h"
#include "converter/driver/driver_preferences.h"
#include "converter/preferences.h"
#include "ui/dialog.h"

// The converter's window. When it closes it posts WM_QUIT with the program's exit code.
class CMainDlg final : public CDialog, private CBatchRun::Host {
 public:
  CMainDlg(const CDriverPreferences* preferences, LanguageChoice language, WString driver_printer);

 private:
  void OnInit() override;
  bool OnCommand(int id, int code) override;
  MessageResult OnMessage(const WindowMessage& message) override;

  bool WantsApplicationShown() const override;
  void OnRunChanged() override;
  void ShowProblem(const WString& text) override;
  void ShowFailures(const WString& list) override;

  void WatchListedFolders();
  // As the list names it, at the start or when it goes.
  void WarnMissingFolder(const WString& folder);
  // A box's value that an earlier run kept cannot be shown.
  void WarnKeptOption(const wchar_t* label);
  void Watch(const WString& folder);
  void AddDocuments();
  void AddPaths(const std::vector<WString>& paths);
  void AddFolder(const WString& folder);
  bool Ask(const WString& question) const;
  void OnLanguage();
  void OnHelp();
  void ShutDown();
  void CloseDialog(int exit_code);

  const CDriverPreferences& preferences_;
  const LanguageChoice language_;
  const WString driver_printer_;
  const WString watch_list_file_;
  // Until they are all watched, the tree does not hold the whole list.
  bool watch_list_loaded_ = false;
  CWindowTasks tasks_{this};
  CMyTreeView tree_;
  std::optional<CBatchRun> run_;
  std::optional<CPathDropTarget> drop_target_;
};
