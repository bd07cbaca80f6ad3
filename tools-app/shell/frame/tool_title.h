#pragma once

#include "ui/control.h"

// The bar with the current tool's icon and heading, which is the window text.
class CToolTitle : public CControl {
 public:
  static constexpr int kHeight = 60;

  void SetIcon(int icon_id);

 protected:
  void OnCreate() override;
  void OnPaint(CCanvas& canvas, const RECT& client) override;

 private:
  int icon_id_ = 0;
  CScopedFont font_;
};
