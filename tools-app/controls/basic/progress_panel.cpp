#include "tools-app/controls/basic/progress_panel.h"

#include "ui/draw/drawing.h"

namespace {

constexpr int kTextHeight = 17;
constexpr int kBarHeight = 20;
constexpr int kRowHeight = kTextHeight + kBarHeight + 2;
constexpr int kMargin = 8;

}  // namespace

void CProgressPanel::OnCreate() {
  rows_[0].bar.CreateChild(window_);
  rows_[1].bar.CreateChild(window_, {}, 0, kHiddenChildStyle);
}

void CProgressPanel::SetRange(int level, unsigned maximum) {
  RowOf(level).bar.SetRange(maximum);
  RowOf(level).bar.Show();
  Layout();
}

void CProgressPanel::SetStatus(int level, std::wstring_view text) {
  if (std::exchange(RowOf(level).status, text) != text) Invalidate();
}

void CProgressPanel::Reset(int level) {
  rows_[1].bar.Reset();
  if (level != 0) return;
  rows_[0].bar.Reset();
  rows_[1].bar.Show(false);
  Layout();
}

void CProgressPanel::Layout() {
  const RECT client = ClientRect();
  int y = (client.bottom - kRowHeight * (rows_[1].bar.IsShown() ? 2 : 1)) / 2 + kTextHeight;
  for (Row& row : rows_) {
    row.bar.SetBounds({kMargin, y, client.right - kMargin, y + kBarHeight});
    y += kRowHeight;
  }
  Invalidate();
}

void CProgressPanel::OnPaint(CCanvas& canvas, const RECT&) {
  for (const Row& row : rows_) {
    if (!row.bar.IsShown()) continue;
    const RECT bar = row.bar.Bounds();
    Ui_DrawText(canvas, row.status, {bar.left + 2, bar.top - kTextHeight, bar.right, bar.top},
                DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_PATH_ELLIPSIS,
                GetSysColor(COLOR_BTNTEXT));
  }
}
