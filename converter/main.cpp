#include <algorithm>
#include <optional>
#include <vector>

#include "base/text/secret_value.h"
#include "base/text/unicode.h"
#include "base/win/private_temp_folder.h"
#include "base/win/user_sid.h"
#include "converter/dialogs/main_dlg.h"
#include "converter/driver/driver_keys.h"
#include "converter/driver/driver_link.h"
#include "converter/program_title.h"
#include "ui/message_loop.h"
#include "ui/translation.h"

// After windows.h.
#include <ole2.h>
#include <shellapi.h>

namespace {

// The name of the user's instance lock, and of the property that marks its window.
WString InstanceName() { return Sys_GetUserSidText() + L"_Brenna2PDF"; }

BOOL CALLBACK ShowIfMarked(HWND window, LPARAM mark) {
  if (!GetPropW(window, reinterpret_cast<const wchar_t*>(mark))) return TRUE;
  ShowWindowAsync(window, IsIconic(window) ? SW_RESTORE : SW_SHOW);
  SetForegroundWindow(window);
  return FALSE;
}

constexpr std::string_view kUsage =
    "Usage: Brenna2PDF\r\n"
    "Brenna2PDF takes no arguments. It converts to PDF the Word, Excel and HTML documents that are "
    "added in its window and those that its watched folders receive, printing them through the "
    "PDF-Ambrix 3.0 printer driver.\r\n";

// To the stream asked for where the process has one, else to its parent's console.
void WriteText(DWORD stream, std::string_view text) {
  DWORD written = 0;
  const HANDLE output = GetStdHandle(stream);
  if (output && GetFileType(output) != FILE_TYPE_UNKNOWN &&
      WriteFile(output, text.data(), static_cast<DWORD>(text.size()), &written, nullptr)) {
    return;
  }
  if (AttachConsole(ATTACH_PARENT_PROCESS)) {
    const HANDLE console = CreateFileW(L"CONOUT$", GENERIC_WRITE, FILE_SHARE_WRITE, nullptr,
                                       OPEN_EXISTING, 0, nullptr);
    WriteFile(console, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    CloseHandle(console);
  }
}

// The program's arguments as the system splits them.
std::vector<WString> Arguments() {
  int count = 0;
  wchar_t** const words = CommandLineToArgvW(GetCommandLineW(), &count);
  if (!words) return {};
  std::vector<WString> arguments(words + std::min(count, 1), words + count);
  LocalFree(words);
  return arguments;
}

// Brenna2PDF takes no arguments. Asked with "/?", wherever it stands, it says what it does, as
// PDFKorrin3 does; given any other argument, it names it on the error stream and ends with 2, with
// no window for a script to wait on.
std::optional<int> AnswerArguments() {
  const std::vector<WString> arguments = Arguments();
  if (arguments.empty()) return std::nullopt;
  if (std::ranges::find(arguments, WString(L"/?")) != arguments.end()) {
    WriteText(STD_OUTPUT_HANDLE, kUsage);
    return 0;
  }
  std::string text;
  for (const WString& argument : Str_HideSecretValues(arguments))
    text += "'" + Str_ToUtf8(argument) + "' is not understood.\r\n";
  WriteText(STD_ERROR_HANDLE, text + std::string(kUsage));
  return 2;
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
    const WString text = Ui_Translate(
        L"The PDF-Ambrix 3.0 printer driver is not installed: its settings cannot be reached. "
        L"Install the driver, then start Brenna2PDF again.");
    MessageBoxW(nullptr, text.c_str(), kProgramTitle.data(), MB_ICONERROR);
    return 0;
  }
  const std::optional<WString> printer = CPrinterChanger::FindDriverPrinter(kDriverPrinterPrefix);
  if (!printer) {
    const WString text = Ui_Translate(
        L"The PDF-Ambrix Print driver was not found in your printers list - please install");
    MessageBoxW(nullptr, text.c_str(), kProgramTitle.data(), MB_ICONERROR);
    return 0;
  }

  CPrinterChanger::RestoreAfterUnendedRun(*printer);
  CDriverLink::ForgetUnendedJobs();
  CMainDlg dialog(&preferences, language, *printer);
  if (!dialog.CreateModeless(nullptr)) return 0;
  SetPropW(dialog, instance_name.c_str(), dialog.Handle());
  ShowWindow(dialog, show);
  const CScopedMessageFilter keys([&](MSG& message) { return IsDialogMessageW(dialog, &message); });
  return Ui_RunMessageLoop();
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, wchar_t*, int show) {
  if (const std::optional<int> answered = AnswerArguments()) return *answered;
  OleInitialize(nullptr);
  InitCommonControls();
  const int exit_code = Conv_Run(show);
  OleUninitialize();
  return exit_code;
}
