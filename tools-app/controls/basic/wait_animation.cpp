#include "tools-app/controls/basic/wait_animation.h"

#include <cmath>
#include <numbers>

#include "resources/pdfkorrin3/icons.h"
#include "ui/draw/icons.h"

namespace {

constexpr UINT_PTR kTickTimer = 1;
constexpr int kTicksPerTurn = 15;
constexpr int kOrbitRadius = 8;
constexpr int kIconSize = 48;

}  // namespace

bool CWaitAnimation::Start(UINT period) {
  running_ = window_ != nullptr;
  StartTimer(kTickTimer, period);
  Invalidate();
  return running_;
}

void CWaitAnimation::Stop() {
  running_ = false;
  StopTimer(kTickTimer);
  Invalidate();
}

void CWaitAnimation::SetAlwaysShow(bool always) {
  always_show_ = always;
  Invalidate();
}

void CWaitAnimation::OnTimer(UINT_PTR) {
  if (!running_) return;
  tick_ = (tick_ + 1) % kTicksPerTurn;
  Invalidate();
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
