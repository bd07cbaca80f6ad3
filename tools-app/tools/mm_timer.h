#pragma once

#include <cstdint>

#include "base/win/windows.h"

class CMmTimer;

// Runs on the timer service's own thread. Its result is not used.
using MmTimerCallback = intptr_t (*)(void* user_data, UINT message, CMmTimer* timer,
                                     DWORD_PTR parameter);

// One timer of the system's multimedia timer service, whose events arrive on the service's thread
// whatever the owner's message loop is doing. The owner starts it only while none runs and stops
// it before the object goes; once a stop has succeeded, no callback is running or will run.
class CMmTimer {
 public:
  CMmTimer() = default;
  CMmTimer(const CMmTimer&) = delete;
  CMmTimer& operator=(const CMmTimer&) = delete;
  ~CMmTimer() { Stop(); }

  // Before the first start: the service's thread reads both without a lock.
  void SetCallback(MmTimerCallback callback, void* user_data) {
    callback_ = callback;
    user_data_ = user_data;
  }
  // Periodic unless `one_shot`. False, with nothing changed, when the service refuses.
  bool Start(UINT delay_ms, bool one_shot);
  void Stop();
  bool IsRunning() const { return timer_id_ != 0; }

 private:
  friend bool Tool_KillTimer(CMmTimer& timer);

  static void CALLBACK Trampoline(UINT timer_id, UINT message, DWORD_PTR user_value,
                                  DWORD_PTR first, DWORD_PTR second);

  UINT timer_id_ = 0;
  MmTimerCallback callback_ = nullptr;
  void* user_data_ = nullptr;
};

// False when no timer runs, or when the service fails to kill it, which then still runs.
bool Tool_KillTimer(CMmTimer& timer);
