#pragma once

#include "ui/control.h"

// Paints a subclassed group box as a rounded frame with a tinted caption.
class CGroupBox : public CControl {
 public:
  // CLR_INVALID for none.
  void SetFillColor(COLORREF color);

 protected:
  MessageResult OnMessage(const WindowMessage& message) override;
  void OnPaint(CCanvas& canvas, const RECT& client) override;

 private:
  void ExcludeSiblings(HDC dc) const;

  COLORREF fill_ = CLR_INVALID;
};
