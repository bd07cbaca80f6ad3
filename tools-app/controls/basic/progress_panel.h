#pragma once

#include <array>

#include "tools-app/controls/basic/percent_indicator.h"

// Two bars, each under a status text: level 0 for the whole and level 1, shown only once it has
// been used, for the current step. SetPos may be called from any thread.
class CProgressPanel : public CControl {
 public:
  void SetRange(int level, unsigned maximum);
  void SetPos(int level, unsigned position) { RowOf(level).bar.SetPos(position); }
  void SetStatus(int level, std::wstring_view text);
  // Level 0 resets both.
  void Reset(int level);
  bool IsActive() const { return rows_[0].bar.IsActive() || rows_[1].bar.IsActive(); }

 protected:
  void OnCreate() override;
  void OnSize(SIZE) override { Layout(); }
  void OnPaint(CCanvas& canvas, const RECT& client) override;

 private:
  struct Row {
    CPercentIndicator bar;
    std::wstring status;
  };

  Row& RowOf(int level) { return rows_[level != 0]; }
  void Layout();

  std::array<Row, 2> rows_;
};
