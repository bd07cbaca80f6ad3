#pragma once

#include <optional>

#include "ui/draw/canvas.h"
#include "ui/window.h"

// A soft shadow strip beside a menu window: a darkened copy of the screen that it covers.
class CMenuShadow : public CWindow {
 public:
  enum class Side { kRight, kBottom };

  // Behind `menu`, over the strip of `side` that its screen rectangle gives.
  bool Open(HWND menu, Side side);

  static RECT StripOf(const RECT& menu, Side side);
  // What a colour byte at this place of a strip is divided by, in sixteenths: 16 leaves it.
  static int Divisor(Side side, POINT at, SIZE strip);

 protected:
  MessageResult OnMessage(const WindowMessage& message) override;

 private:
  std::optional<CCanvas> picture_;
};
