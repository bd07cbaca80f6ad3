#include "tools-app/controls/basic/wait_animation.h"

#include <cmath>
#include <numbers>

#include "resources/pdfkorrin3/icons.h"
#include "ui/draw/icons.h"

namespace {

// Posted by the timer's thread.
constexpr UINT kTickMessage = WM_APP;
constexpr int kTicksPerTurn = 15;
constexpr int kOrbitRadius = 8;
constexpr int kIconSize = 48;

}  // namespace

CWaitAnimation::CWaitAnimation() { timer_.SetCallback(OnTimerEvent, this); }

bool CWaitAnimation::Start(UINT period) {
  if (!window_) return false;
  running_ = true;
  Invalidate();
  return timer_.Start(period, false);
}

void CWaitAnimation::Stop() {
  Tool_KillTimer(timer_);
  running_ = false;
  Invalidate();
}

void CWaitAnimation::SetAlwaysShow(bool always) {
  always_show_ = always;
  Invalidate();
}

void CWaitAnimation::OnDestroy() {
  running_ = false;
  Tool_KillTimer(timer_);
  tick_window_ = nullptr;
}

// The tick is posted, never sent: a stop waits for this callback to end, and the window's thread
// may be the one that stops.
intptr_t CWaitAnimation::OnTimerEvent(void* self, UINT /*message*/, CMmTimer* /*timer*/,
                                      DWORD_PTR /*parameter*/) {
  auto& animation = *static_cast<CWaitAnimation*>(self);
  const HWND window = animation.tick_window_;
  if (!window || !animation.running_ || !animation.ready_.exchange(false)) return 0;
  if (!PostMessageW(window, kTickMessage, 0, 0)) animation.ready_ = true;
  return 0;
}

MessageResult CWaitAnimation::OnMessage(const WindowMessage& message) {
  if (message.id != kTickMessage) return CControl::OnMessage(message);
  OnTick();
  return 0;
}

void CWaitAnimation::OnTick() {
  tick_ = (tick_ + 1) % kTicksPerTurn;
  Redraw();
  ready_ = true;
}

void CWaitAnimation::OnPaint(CCanvas& canvas, const RECT& client) {
  const RECT box = Rect_Centered(client, {kIconSize, kIconSize});
  Ui_DrawIconAlpha(canvas, {box.left, box.top}, kIconSize, Ui_GetIcon(IDI_BOOKMARK, kIconSize),
                   0.75);
  if (!running_ && !always_show_) return;
  const double angle = 2 * std::numbers::pi * tick_ / kTicksPerTurn;
  const POINT at = {box.left + std::lround(kOrbitRadius * std::sin(angle)),
                    box.top - std::lround(kOrbitRadius * std::cos(angle))};
  Ui_DrawIconAlpha(canvas, at, kIconSize, Ui_GetIcon(IDI_MAGNIFIER, kIconSize), 0.85);
}
