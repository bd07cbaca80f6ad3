#include "tools-app/controls/basic/busy_panel.h"

#include <cmath>
#include <numbers>

#include "ui/draw/drawing.h"

namespace {

constexpr UINT_PTR kTurnTimer = 4096;
constexpr UINT kTurnPeriod = 55;
constexpr double kTurnsPerTick = 4 / 360.0;
constexpr double kInnerRadius = 0.6;
constexpr double kInnerLag = 24 / 360.0;
constexpr COLORREF kWheelColor = RGB(37, 150, 23);
constexpr int kSmallestWheel = 32;

// Two concentric fans whose colour grows from the background to a bright head.
void PaintWheel(HDC dc, const RECT& square, double turns) {
  const CCanvas wheel(Rect_Size(square));
  const int side = Rect_Width(square);
  const double radius = side / 2.0;
  const COLORREF face = Ui_FaceColor();
  int index = 0;
  for (uint32_t& pixel : wheel.Pixels()) {
    const double x = index % side + 0.5 - radius;
    const double y = index++ / side + 0.5 - radius;
    const double distance = std::hypot(x, y);
    const bool inner = distance < radius * kInnerRadius;
    const double angle = std::atan2(x, -y) / (2 * std::numbers::pi) - turns + inner * kInnerLag;
    const double strength = (angle - std::floor(angle)) * std::clamp(radius - distance, 0.0, 1.0);
    pixel = CCanvas::ToPixel(Ui_MixColors(face, Ui_LightenColor(kWheelColor, inner ? 5 : 15),
                                          static_cast<int>(strength * 255), 255));
  }
  wheel.CopyTo(dc, {square.left, square.top});
}

}  // namespace

void CBusyPanel::Start() {
  running_ = true;
  turns_ = 0;
  StartTimer(kTurnTimer, kTurnPeriod);
  Invalidate();
}

void CBusyPanel::Stop() {
  running_ = false;
  StopTimer(kTurnTimer);
  Invalidate();
}

void CBusyPanel::OnTimer(UINT_PTR) {
  turns_ = std::fmod(turns_ + kTurnsPerTick, 1);
  Invalidate();
}

void CBusyPanel::OnPaint(CCanvas& canvas, const RECT& client) {
  const int text_top = client.bottom - Ui_MeasureText(canvas, L"X").cy - 6;
  const int side = text_top - 4;
  if (running_ && side >= kSmallestWheel) {
    PaintWheel(canvas, Rect_Centered({0, 0, client.right, text_top}, {side, side}), turns_);
  }
  Ui_DrawText(canvas, Text(), {8, text_top, client.right - 8, client.bottom},
              DT_SINGLELINE | DT_VCENTER | DT_CENTER | DT_NOPREFIX | DT_PATH_ELLIPSIS,
              GetSysColor(COLOR_BTNTEXT));
}
