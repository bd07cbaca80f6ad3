#include "base/win/private_temp_folder.h"
#include "base/win/user_sid.h"
#include "converter/dialogs/main_dlg.h"
#include "converter/driver/driver_keys.h"
#include "ui/message_loop.h"
#include "ui/translation.h"

// After windows.h.
#include <ole2.h>

namespace {

// The name of the user's instance lock, and of the property that marks its window.
WString InstanceName() { return Sys_GetUserSidText() + L"_Brenna2PDF"; }

BOOL CALLBACK ShowIfMarked(HWND window, LPARAM mark) {
  if (!GetPropW(window, reinterpret_cast<const wchar_t*>(mark))) return TRUE;
  ShowWindowAsync(window, IsIconic(window) ? SW_RESTORE : SW_SHOW);
  SetForegroundWindow(window);
  return FALSE;
}

int Conv_Run(int show) {
  const CPrivateTempFolder temp_folder(CPrivateTempFolder::kConverter);
  const WString instance_name = InstanceName();
  const CScopedHandle instance(CreateMutexW(nullptr, FALSE, instance_name.c_str()));
  if (GetLastError() == ERROR_ALREADY_EXISTS) {
    EnumWindows(ShowIfMarked, reinterpret_cast<LPARAM>(instance_name.c_str()));
    return 0;
  }

  const LanguageChoice language = LanguageChoice::Load();
  language.Apply();
  const CDriverPreferences preferences;
  if (!preferences.IsInstalled()) {
    MessageBoxW(nullptr, L"pdfqvctrl.PdfPrinterPreferences ActiveX is not installed.", nullptr,
                MB_ICONERROR);
    return 0;
  }
  const std::optional<WString> printer = CPrinterChanger::FindDriverPrinter(kDriverPrinterPrefix);
  if (!printer) {
    const WString text = Ui_Translate(
        L"The PDF-Ambrix Print driver was not found in your printers list - please install");
    MessageBoxW(nullptr, text.c_str(), L"", MB_ICONERROR);
    return 0;
  }

  CPrinterChanger::RestoreAfterUnendedRun(*printer);
  CMainDlg dialog(&preferences, language, *printer);
  if (!dialog.CreateModeless(nullptr)) return 0;
  SetPropW(dialog, instance_name.c_str(), dialog.Handle());
  ShowWindow(dialog, show);
  const CScopedMessageFilter keys([&](MSG& message) { return IsDialogMessageW(dialog, &message); });
  return Ui_RunMessageLoop();
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, wchar_t*, int show) {
  OleInitialize(nullptr);
  InitCommonControls();
  const int exit_code = Conv_Run(show);
  OleUninitialize();
  return exit_code;
}
