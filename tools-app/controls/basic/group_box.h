#pragma once

#include "ui/control.h"

// Paints a subclassed group box as a rounded frame with a tinted caption. A filled box hangs its
// caption from the frame line as a small tab.
class CGroupBox : public CControl {
 public:
  // CLR_INVALID for none.
  void SetFillColor(COLORREF color);

 protected:
  MessageResult OnMessage(const WindowMessage& message) override;
  void OnPaint(CCanvas& canvas, const RECT& client) override;

 private:
  LRESULT ForwardWithoutPaint(const WindowMessage& message);
  void ExcludeSiblings(HDC dc) const;
  void DrawCaption(HDC dc, const RECT& client, int line_height, COLORREF pen) const;

  COLORREF fill_ = CLR_INVALID;
};
