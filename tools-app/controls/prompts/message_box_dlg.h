#pragma once

#include "tools-app/controls/basic/app_dialog.h"

// One choice of buttons, one icon and perhaps a default button.
enum MessageBoxFlags : unsigned {
  kBoxOk = 1,
  kBoxOkCancel = 2,
  kBoxAbortRetryIgnore = 3,
  kBoxYesNoCancel = 4,
  kBoxYesNo = 5,
  kBoxRetryCancel = 6,
  kBoxQuestion = 0x20,
  kBoxWarning = 0x30,
  kBoxInformation = 0x40,
  kBoxError = 0x50,
  kBoxStop = 0x60,
  kBoxDefaultSecond = 0x100,
  kBoxDefaultThird = 0x200,
};

// The program's message box. RunModal answers IDOK, IDCANCEL, IDYES and so on, as the system's
// does, Escape included: Cancel where the box has it, OK in a box of OK alone, and nothing in
// the others.
class CMessageBoxDlg : public CAppDialog {
 public:
  // The texts are English or translated. A check text adds a check box.
  CMessageBoxDlg(unsigned flags, std::wstring text, std::wstring check_text = {},
                 bool checked = false);

  bool WasChecked() const { return checked_; }

 protected:
  void OnInit() override;
  bool OnCommand(int id, int code) override;

 private:
  void SetUpButtons();
  void FitToText();

  unsigned flags_;
  std::wstring text_;
  std::wstring check_text_;
  bool checked_;
};
