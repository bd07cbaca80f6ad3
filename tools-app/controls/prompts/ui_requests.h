#pragma once

#include <functional>
#include <optional>

#include "base/error.h"
#include "tools-app/controls/prompts/message_box_dlg.h"
#include "tools-app/controls/prompts/progress_dialog.h"
#include "ui/translation.h"
#include "ui/window_ref.h"

// The hidden window through which other threads reach the user. The main frame keeps one for as
// long as it exists.
class CUiRequestHost : public CWindow {
 public:
  explicit CUiRequestHost(HWND main_window);
  ~CUiRequestHost() override;

 protected:
  MessageResult OnMessage(const WindowMessage& message) override;
};

HWND App_GetMainWindow();
// Reports to it are harmless while there is no request host.
CProgressDialog& App_GetProgress();

// Any thread may call what follows, and waits for the answer. Without a request host, other
// threads show nothing and get 0.

void App_RunOnUiThread(const std::function<void()>& work);
// Runs a dialog over the active window, with the progress window disabled.
int App_RunModal(CDialog& dialog);

// An empty text shows nothing.
int App_AskMessageText(unsigned flags, std::wstring_view text);
// Flags without an icon or buttons give the error icon with Abort, Retry and Ignore. A subject,
// the file concerned, stands on a line of its own above the error's text. A code without a text
// is shown by its number; only kOk shows nothing. A detail stands on a line of its own below it.
int App_AskMessageBox(ErrCode code, unsigned flags = 0, std::wstring_view subject = {},
                      std::wstring_view detail = {});
void App_ErrorBox(ErrCode code, std::wstring_view detail = {});
// Opens the help, or says why it cannot.
void App_OpenHelp(std::wstring_view topic = {});
// `refused`: the password given before was wrong. With a `reason`, what needs the owner password.
std::optional<std::wstring> App_AskPassword(std::wstring_view document, bool refused = false,
                                            std::wstring_view reason = {});

// The formats are English.
template <typename... Arguments>
int App_MessageBoxF(unsigned flags, std::wstring_view format, const Arguments&... arguments) {
  return App_AskMessageText(flags, Ui_Format(format, arguments...));
}
template <typename... Arguments>
void App_InfoBoxF(std::wstring_view format, const Arguments&... arguments) {
  App_MessageBoxF(kBoxInformation | kBoxOk, format, arguments...);
}
template <typename... Arguments>
void App_ErrorBoxF(ErrCode code, std::wstring_view format, const Arguments&... arguments) {
  App_ErrorBox(code, Ui_Format(format, arguments...));
}

// For the user-interface thread.

// Runs `work` on a worker thread and serves messages meanwhile. The main window is disabled and
// cannot close until the work has ended. False when the thread cannot start.
bool App_RunWorker(const std::function<void()>& work);
// While it lives, the main window is disabled and cannot close, as while a worker runs: so the
// stages that a page runs one after another, and the moment before the first, are one wait.
// Escape on the main window meanwhile is Cancel, as in the progress window, which may not show yet.
class CScopedWait {
 public:
  CScopedWait();
  ~CScopedWait();
  CScopedWait(const CScopedWait&) = delete;
  CScopedWait& operator=(const CScopedWait&) = delete;

 private:
  const CWindowRef focus_;
  std::optional<CScopedMessageFilter> escape_;
};
// When a worker runs: cancels it, has WM_CLOSE posted again after its end, and returns true.
bool App_PostponeClose();
