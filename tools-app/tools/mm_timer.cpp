#include "tools-app/tools/mm_timer.h"

#include <mmsystem.h>

bool CMmTimer::Start(UINT delay_ms, bool one_shot) {
  // A synchronous kill waits for a callback that is running, so that none outlives a stop.
  const UINT flags = (one_shot ? TIME_ONESHOT : TIME_PERIODIC) | TIME_KILL_SYNCHRONOUS;
  const MMRESULT id =
      timeSetEvent(delay_ms, 0, Trampoline, reinterpret_cast<DWORD_PTR>(this), flags);
  if (id == 0) return false;
  timer_id_ = id;
  return true;
}

void CMmTimer::Stop() { Tool_KillTimer(*this); }

void CALLBACK CMmTimer::Trampoline(UINT /*timer_id*/, UINT message, DWORD_PTR user_value,
                                   DWORD_PTR first, DWORD_PTR /*second*/) {
  auto* timer = reinterpret_cast<CMmTimer*>(user_value);
  if (timer->callback_) timer->callback_(timer->user_data_, message, timer, first);
}

bool Tool_KillTimer(CMmTimer& timer) {
  if (timer.timer_id_ == 0 || timeKillEvent(timer.timer_id_) != TIMERR_NOERROR) return false;
  timer.timer_id_ = 0;
  return true;
}
