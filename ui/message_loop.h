#pragma once

#include <functional>

#include "base/win/windows.h"

// Sees the thread's queued messages before they are dispatched, for as long as it lives, also
// those that dialog and message boxes serve in loops of their own. The filter returns true for a
// message that it has handled.
class CScopedMessageFilter {
 public:
  explicit CScopedMessageFilter(std::function<bool(MSG&)> filter);
  CScopedMessageFilter(const CScopedMessageFilter&) = delete;
  CScopedMessageFilter& operator=(const CScopedMessageFilter&) = delete;
  ~CScopedMessageFilter();

  static bool Apply(MSG& message);

 private:
  std::function<bool(MSG&)> filter_;
};

// Runs until WM_QUIT and returns its code.
int Ui_RunMessageLoop();
// Serves messages until the thread or event is signalled. A WM_QUIT is held back until then.
void Ui_PumpUntilSignalled(HANDLE handle);
// The same, serving only messages that other threads send: no input, no timers.
void Ui_ServeSentMessagesUntil(HANDLE handle);
// Runs `work` on a thread of its own while this one serves messages. False when it cannot start.
bool Ui_RunOnWorker(const std::function<void()>& work);
