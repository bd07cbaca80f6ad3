#pragma once

#include "ui/scroll_view.h"

// Shows one child window, which keeps at least the minimum tracking size that it reports; where
// the viewport is smaller, its scroll bars reach the rest. The child's commands and notifications
// go on to the viewport's parent, as if the child were the parent's own. A control inside that
// gets the keyboard focus is scrolled into view.
class CViewport : public CScrollView {
 public:
  CViewport();
  ~CViewport() override;

  // The child becomes the viewport's, and is shown at the start of the content.
  void SetChild(CWindowRef child);
  CWindowRef Child() const { return child_; }
  // Asks the child for its minimum size again and lays it out.
  void Layout();

 protected:
  void OnCreate() override;
  void OnSize(SIZE client) override;
  void OnScrolled() override;
  MessageResult OnMessage(const WindowMessage& message) override;
  void OnPaint(CCanvas&, const RECT&) override {}

 private:
  void PlaceChild();
  void ShowFocus();
  static LRESULT CALLBACK FocusHook(int code, WPARAM wparam, LPARAM lparam);

  CWindowRef child_;
};
