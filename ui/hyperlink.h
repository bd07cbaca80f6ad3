#pragma once

#include "ui/control.h"

// Turns a static control into a link, which opens its address in the user's browser.
class CHyperlink : public CControl {
 public:
  bool Attach(HWND label, std::wstring address);

 protected:
  MessageResult OnMessage(const WindowMessage& message) override;
  void OnPaint(CCanvas& canvas, const RECT& client) override;

 private:
  void Open() const;

  std::wstring address_;
};
