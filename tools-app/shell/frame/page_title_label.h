#pragma once

#include "ui/control.h"

// The bar with the current page's title, which is the window text.
class CPageTitleLabel : public CControl {
 public:
  static constexpr int kHeight = 24;

 protected:
  void OnCreate() override;
  void OnPaint(CCanvas& canvas, const RECT& client) override;

 private:
  CScopedFont font_;
};
