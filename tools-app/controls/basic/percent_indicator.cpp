#include "tools-app/controls/basic/percent_indicator.h"

#include "base/text/format.h"
#include "ui/draw/drawing.h"

namespace {

constexpr COLORREF kBarColor = RGB(37, 150, 23);
constexpr int kBarInset = 4;
constexpr int kStripePitch = 3;
constexpr int kNarrowestBar = 32;

}  // namespace

void CPercentIndicator::SetRange(unsigned maximum) {
  const std::lock_guard guard(lock_);
  state_ = {std::max(maximum, 1u), 0};
  Invalidate();
}

void CPercentIndicator::SetPos(unsigned position) {
  const std::lock_guard guard(lock_);
  const int before = state_.Share();
  state_.position = std::min(position, state_.maximum);
  if (state_.Share() != before) Invalidate();
}

void CPercentIndicator::Reset() {
  const std::lock_guard guard(lock_);
  state_ = {};
  Invalidate();
}

void CPercentIndicator::Follow(ProgressKind kind, uint32_t value) {
  if (kind == ProgressKind::kBegin) SetRange(value);
  if (kind == ProgressKind::kPosition) SetPos(value);
  if (kind == ProgressKind::kEnd) Reset();
}

bool CPercentIndicator::IsActive() const { return Current().maximum != 0; }

CPercentIndicator::State CPercentIndicator::Current() const {
  const std::lock_guard guard(lock_);
  return state_;
}

void CPercentIndicator::OnPaint(CCanvas& canvas, const RECT& client) {
  const SIZE label = Ui_MeasureText(canvas, L"1XX% ");
  const bool show_percent = label.cy < client.bottom && label.cx + kNarrowestBar < client.right;
  const RECT well = {0, 0, client.right - (show_percent ? label.cx : 0), client.bottom};
  const COLORREF face = Ui_FaceColor();
  Ui_DrawPanel(canvas, Rect_Inset(well, 1, 1), {face, face, Ui_DarkenColor(face, 60)});

  const int share = Current().Share();
  if (share < 0) return;
  RECT bar = Rect_Inset(well, kBarInset, kBarInset);
  bar.right = bar.left + MulDiv(Rect_Width(bar), share, 1000);
  Ui_FillGradient(canvas, bar, kBarColor, Ui_LightenColor(kBarColor, 70), true);
  for (int x = bar.left + kStripePitch - 1; x < bar.right; x += kStripePitch) {
    Ui_FillRectangle(canvas, {x, bar.top, x + 1, bar.bottom}, face);
  }
  if (show_percent) {
    Ui_DrawText(canvas, Str_Format(L"%d%%", (share + 5) / 10),
                {well.right + 2, 0, client.right, client.bottom}, kTextOneLine,
                GetSysColor(COLOR_BTNTEXT));
  }
}
