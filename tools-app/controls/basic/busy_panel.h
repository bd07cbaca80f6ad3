#pragma once

#include "ui/control.h"

// A turning wheel above a status text, which is the window text.
class CBusyPanel : public CControl {
 public:
  void Start();
  void Stop();
  bool IsRunning() const { return running_; }

 protected:
  void OnTimer(UINT_PTR id) override;
  void OnPaint(CCanvas& canvas, const RECT& client) override;

 private:
  bool running_ = false;
  double turns_ = 0;
};
