#pragma once

#include "ui/control.h"

// A page with a magnifier that circles over it while something runs. It ticks on the window's own
// timer, so nothing can run after Stop or after the window is gone.
class CWaitAnimation : public CControl {
 public:
  static constexpr RECT kUsualBounds = {11, 11, 75, 75};

  // False without a window.
  bool Start(UINT period = 100);
  void Stop();
  // Shows the magnifier also while stopped.
  void SetAlwaysShow(bool always);

 protected:
  void OnTimer(UINT_PTR id) override;
  void OnPaint(CCanvas& canvas, const RECT& client) override;

 private:
  bool running_ = false;
  bool always_show_ = false;
  int tick_ = 0;
};
