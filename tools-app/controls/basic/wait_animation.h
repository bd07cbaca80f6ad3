#pragma once

#include <atomic>

#include "tools-app/tools/mm_timer.h"
#include "ui/control.h"

// A page with a magnifier that circles over it while something runs. The ticks come from a
// multimedia timer and are drawn on the window's thread, one at a time: a tick that comes while the
// last is still waiting to be drawn is dropped.
class CWaitAnimation : public CControl {
 public:
  static constexpr RECT kUsualBounds = {11, 11, 75, 75};

  CWaitAnimation();

  // False without a window, or when the timer service refuses.
  bool Start(UINT period = 100);
  void Stop();
  // Shows the magnifier also while stopped.
  void SetAlwaysShow(bool always);

 protected:
  void OnCreate() override { tick_window_ = window_; }
  void OnDestroy() override;
  MessageResult OnMessage(const WindowMessage& message) override;
  void OnPaint(CCanvas& canvas, const RECT& client) override;

 private:
  static intptr_t OnTimerEvent(void* self, UINT message, CMmTimer* timer, DWORD_PTR parameter);
  void OnTick();

  // Read on the timer's thread.
  std::atomic<HWND> tick_window_ = nullptr;
  std::atomic<bool> ready_ = true;
  std::atomic<bool> running_ = false;
  bool always_show_ = false;
  int tick_ = 0;
  // Last, so that it stops before the rest goes.
  CMmTimer timer_;
};
