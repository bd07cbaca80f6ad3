#pragma once

#include "tools-app/controls/basic/app_dialog.h"
#include "tools-app/controls/file_list/file_list_ctrl.h"
#include "tools-app/settings/settings_tree.h"

// UiNotify codes.
enum InputListCode : int {
  kInputListChanged = -2101,
  // Shortly after a change. first: the number of selected rows; second: the CItemNode of the only
  // selected row, or null.
  kInputListSelection = -2102,
  // In NotifyPhase::kCommand, before a button acts. first: the command's code; second: the button.
  // An answer other than 0, a set of InputListAnswer, takes the command over.
  kInputListCommand = -2103,
};

enum InputListAnswer : LRESULT {
  kInputListHandled = 1,
  kInputListReportChange = 2,
  kInputListReload = 4
};

// The child dialog in which the user builds the shared list of input files.
class CInputListPanel : public CAppDialog {
 public:
  // `settings` are the tool's. "Import..." is offered for any files and for images.
  CInputListPanel(CSettingsTree& settings, FileContent content, bool no_ranges = false);

  // English; it replaces the usual request to add files.
  void SetPrompt(std::wstring_view english);
  CFileListCtrl& List() { return list_; }
  // Reads the shared list anew, after someone else has changed it.
  void Reload();
  void Retranslate() override;

 protected:
  void OnInit() override;
  void OnDestroy() override;
  void OnTimer(UINT_PTR id) override;
  bool OnCommand(int id, int code) override;
  MessageResult OnNotify(NMHDR& header) override;

 private:
  bool OffersImport() const;
  void HideImportButton();
  void UpdateButtons();
  void ReportChange();
  // These return whether the list has changed.
  bool RunButton(int button, int code);
  bool RunMenuCommand(int command);
  bool AddFiles();
  bool AddFolder();
  bool ShowImportMenu();
  bool StartImport();
  void InitMenu(HMENU menu) const;

  CSettingsTree& settings_;
  CFileListCtrl list_;
  std::wstring prompt_;
};
