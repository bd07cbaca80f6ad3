#pragma once

#include "ui/control.h"

// The position that a scroll bar's request (SB_LINEUP, SB_THUMBTRACK, ...) asks for.
int Ui_RequestedScrollPosition(HWND window, int bar, int request, int line);

// A control whose content may be larger than its client area. It keeps the scroll bars and serves
// them and the wheel; OnPaint subtracts ScrollOffset from content coordinates.
class CScrollView : public CControl {
 public:
  POINT ScrollOffset() const { return offset_; }
  SIZE ScrollSize() const { return content_; }
  // A zero extent gives no scroll bar in that direction.
  void SetScrollSize(SIZE content);
  void SetScrollLine(SIZE line) { line_ = line; }
  void ScrollTo(POINT offset);
  void ScrollBy(int dx, int dy) { ScrollTo({offset_.x + dx, offset_.y + dy}); }
  // Scrolls as little as possible to show a rectangle of the content.
  void ScrollIntoView(const RECT& rect);
  POINT ToContent(POINT client) const { return {client.x + offset_.x, client.y + offset_.y}; }

 protected:
  MessageResult OnMessage(const WindowMessage& message) override;
  virtual void OnScrolled() {}

 private:
  void UpdateBars();
  int Requested(int bar, int request) const;

  SIZE content_ = {};
  SIZE line_ = {16, 16};
  POINT offset_ = {};
};
