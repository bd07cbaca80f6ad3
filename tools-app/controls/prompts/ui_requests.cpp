#include "tools-app/controls/prompts/ui_requests.h"

#include <atomic>

#include "tools-app/controls/prompts/password_dialog.h"
#include "tools-app/settings/app_util.h"
#include "tools-app/settings/failure_report.h"
#include "ui/message_loop.h"

namespace {

constexpr UINT kRequestMessage = WM_APP;

std::atomic<HWND> request_window = nullptr;
std::atomic<HWND> main_frame = nullptr;
const DWORD ui_thread = GetCurrentThreadId();
int running_workers = 0;
bool close_postponed = false;

// A message carries only the number of its request, so one from outside cannot name code to run.
std::mutex requests_lock;
std::vector<std::pair<WPARAM, const std::function<void()>*>> requests;

const std::function<void()>* TakeRequest(WPARAM number) {
  const std::lock_guard guard(requests_lock);
  const auto found = std::ranges::find(requests, number, &decltype(requests)::value_type::first);
  if (found == requests.end()) return nullptr;
  const auto* work = found->second;
  requests.erase(found);
  return work;
}

}  // namespace

CUiRequestHost::CUiRequestHost(HWND main_window) {
  CreateWith({.parent = HWND_MESSAGE, .style = 0});
  App_GetProgress().CreateModeless(main_window);
  main_frame = main_window;
  request_window = window_;
}

CUiRequestHost::~CUiRequestHost() {
  request_window = main_frame = nullptr;
  App_GetProgress().Destroy();
}

MessageResult CUiRequestHost::OnMessage(const WindowMessage& message) {
  if (message.id != kRequestMessage) return CWindow::OnMessage(message);
  if (const auto* work = TakeRequest(message.wparam)) (*work)();
  return TRUE;
}

HWND App_GetMainWindow() { return main_frame; }

CProgressDialog& App_GetProgress() {
  static CProgressDialog dialog;
  return dialog;
}

void App_RunOnUiThread(const std::function<void()>& work) {
  if (GetCurrentThreadId() == ui_thread) return work();
  static std::atomic<WPARAM> last_number = 0;
  const WPARAM number = ++last_number;
  {
    const std::lock_guard guard(requests_lock);
    requests.emplace_back(number, &work);
  }
  CWindowRef(request_window).Send(kRequestMessage, number);
  TakeRequest(number);
}

int App_RunModal(CDialog& dialog) {
  int result = 0;
  App_RunOnUiThread([&] {
    const CWindowRef progress = App_GetProgress().Handle();
    HWND owner = GetActiveWindow();
    if (!owner || owner == progress) owner = main_frame;
    const bool was_enabled = progress.IsEnabled();
    progress.Enable(false);
    result = dialog.RunModal(owner);
    progress.Enable(was_enabled);
    // The end of a dialog may enable its owner, whatever that was before.
    if (running_workers > 0) CWindowRef(main_frame).Enable(false);
  });
  return result;
}

int App_AskMessageText(unsigned flags, std::wstring_view text) {
  if (text.empty()) return 0;
  CMessageBoxDlg box(flags, std::wstring(text));
  return App_RunModal(box);
}

int App_AskMessageBox(ErrCode code, unsigned flags, std::wstring_view subject,
                      std::wstring_view detail) {
  if (code == kOk) return 0;
  if (!(flags & 0xF0)) {
    flags |= Err_Failed(code) ? kBoxError : Err_IsWarning(code) ? kBoxWarning : kBoxInformation;
  }
  if (!(flags & 0x0F)) {
    flags = flags & kBoxError ? kBoxError | kBoxAbortRetryIgnore : kBoxWarning | kBoxOkCancel;
  }
  // A code without a text still asks, as the run goes on by the answer.
  std::wstring text = App_DescribeFailure({}, code);
  if (!detail.empty()) text.append(L"\n").append(detail);
  if (subject.empty()) return App_AskMessageText(flags, text);
  return App_AskMessageText(flags, std::wstring(subject).append(L"\n").append(text));
}

void App_ErrorBox(ErrCode code, std::wstring_view detail) {
  if (code == kOk) return;
  std::wstring text = App_DescribeFailure({}, code);
  if (!detail.empty()) text.append(L"\n").append(detail);
  App_AskMessageText(kBoxError | kBoxOk, text);
}

void App_OpenHelp(std::wstring_view topic) {
  if (const ErrCode code = App_ShowHelp(topic); Err_Failed(code)) App_ErrorBox(code);
}

std::optional<std::wstring> App_AskPassword(std::wstring_view document, bool refused,
                                            std::wstring_view reason) {
  CPasswordDialog dialog{std::wstring(document)};
  if (refused) dialog.SetRefused();
  if (!reason.empty()) dialog.SetOwnerReason(std::wstring(reason));
  if (App_RunModal(dialog) != IDOK) return std::nullopt;
  return dialog.Password();
}

namespace {

// The keys of a disabled window still come: to the control that kept the focus, or, where none has
// it, to the window itself as a system key.
bool IsEscapeOnMainWindow(const MSG& message) {
  const bool key_down = message.message == WM_KEYDOWN || message.message == WM_SYSKEYDOWN;
  return key_down && message.wParam == VK_ESCAPE && message.hwnd &&
         GetAncestor(message.hwnd, GA_ROOT) == main_frame.load();
}

}  // namespace

CScopedWait::CScopedWait() : focus_(GetFocus()) {
  if (running_workers++ == 0) {
    App_GetProgress().ResetCancel();
    escape_.emplace([](MSG& message) {
      if (!IsEscapeOnMainWindow(message)) return false;
      App_GetProgress().CancelIfCancellable();
      return true;
    });
  }
  CWindowRef(main_frame.load()).Enable(false);
}

CScopedWait::~CScopedWait() {
  // Waits nest: only the outermost gives the window back.
  if (--running_workers > 0) return;
  const CWindowRef frame = main_frame.load();
  App_GetProgress().Finish(StageBar::kOverall);
  frame.Enable();
  if (IsWindowVisible(focus_)) focus_.Focus();
  if (std::exchange(close_postponed, false)) frame.Post(WM_CLOSE);
}

bool App_RunWorker(const std::function<void()>& work) {
  const CScopedWait wait;
  return Ui_RunOnWorker(work);
}

bool App_PostponeClose() {
  if (running_workers == 0) return false;
  close_postponed = true;
  App_GetProgress().Cancel();
  return true;
}
