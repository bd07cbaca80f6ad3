#include "ui/message_loop.h"

#include <process.h>

#include <optional>
#include <vector>

#include "base/scope_exit.h"
#include "base/win/scoped_handle.h"

namespace {

using CScopedHook = CScopedResource<HHOOK, UnhookWindowsHookEx>;

thread_local std::vector<CScopedMessageFilter*> filters;
// Dialog boxes and message boxes serve their messages in loops of the system's, which show each
// message to this hook before the dialog's own keys; it is there while filters are.
thread_local CScopedHook dialog_hook;
// A filter may call IsDialogMessage, which shows the message to the hook once more.
thread_local bool applying = false;

LRESULT CALLBACK DialogLoopHook(int code, WPARAM wparam, LPARAM lparam) {
  if (code == MSGF_DIALOGBOX && !applying &&
      CScopedMessageFilter::Apply(*reinterpret_cast<MSG*>(lparam))) {
    return 1;
  }
  return CallNextHookEx(nullptr, code, wparam, lparam);
}

void Deliver(MSG& message) {
  if (CScopedMessageFilter::Apply(message)) return;
  TranslateMessage(&message);
  DispatchMessageW(&message);
}

unsigned WINAPI RunWork(void* work) {
  (*static_cast<const std::function<void()>*>(work))();
  return 0;
}

}  // namespace

CScopedMessageFilter::CScopedMessageFilter(std::function<bool(MSG&)> filter)
    : filter_(std::move(filter)) {
  if (filters.empty()) {
    dialog_hook.Reset(
        SetWindowsHookExW(WH_MSGFILTER, DialogLoopHook, nullptr, GetCurrentThreadId()));
  }
  filters.push_back(this);
}

CScopedMessageFilter::~CScopedMessageFilter() {
  std::erase(filters, this);
  if (filters.empty()) dialog_hook.Reset();
}

bool CScopedMessageFilter::Apply(MSG& message) {
  const bool was_applying = std::exchange(applying, true);
  const CScopeExit restore([&] { applying = was_applying; });
  // By index, because a filter may add or remove others.
  for (size_t i = filters.size(); i-- > 0;) {
    if (i < filters.size() && filters[i]->filter_(message)) return true;
  }
  return false;
}

int Ui_RunMessageLoop() {
  MSG message = {};
  while (GetMessageW(&message, nullptr, 0, 0) > 0) Deliver(message);
  return static_cast<int>(message.wParam);
}

void Ui_PumpUntilSignalled(HANDLE handle) {
  std::optional<int> quit_code;
  while (MsgWaitForMultipleObjectsEx(1, &handle, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE) ==
         WAIT_OBJECT_0 + 1) {
    MSG message;
    if (!PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) continue;
    if (message.message == WM_QUIT) {
      quit_code = static_cast<int>(message.wParam);
    } else {
      Deliver(message);
    }
  }
  if (quit_code) PostQuitMessage(*quit_code);
}

void Ui_ServeSentMessagesUntil(HANDLE handle) {
  do {
    MSG message;
    PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
  } while (MsgWaitForMultipleObjects(1, &handle, FALSE, INFINITE, QS_SENDMESSAGE) ==
           WAIT_OBJECT_0 + 1);
}

bool Ui_RunOnWorker(const std::function<void()>& work) {
  const CScopedHandle thread(reinterpret_cast<HANDLE>(
      _beginthreadex(nullptr, 0, RunWork, const_cast<std::function<void()>*>(&work), 0, nullptr)));
  if (!thread) return false;
  Ui_PumpUntilSignalled(thread.Get());
  return true;
}
