#pragma once

#include "tools-app/controls/basic/icon_static.h"
#include "tools-app/controls/pickers/color_palette.h"

// Sent to the button's parent with WM_NOTIFY, as a ColorPickerNotify.
enum ColorPickerCode : UINT {
  CPK_CHANGED = 0x8000,  // an accepted choice has changed the colour
  CPK_OPENING = 0x8001,
  CPK_CLOSED = 0x8002,  // one of the next two follows
  CPK_ACCEPTED = 0x8003,
  CPK_CANCELLED = 0x8004,
};

struct ColorPickerNotify {
  NMHDR header;
  BOOL valid;
  COLORREF color;
};

// Turns a dialog's push button, by Attach, into a swatch that drops down a palette. The dialog must
// leave the button's command unhandled.
class CColorPicker : public CIconStatic {
 public:
  // May be kColorAutomatic, which is shown as black.
  COLORREF GetColor() const { return color_; }
  COLORREF GetShownColor() const { return color_ == kColorAutomatic ? RGB(0, 0, 0) : color_; }
  void SetColor(COLORREF color);

 protected:
  MessageResult OnReflected(const WindowMessage& message) override;
  void PaintContent(CCanvas& canvas, const RECT& area) override;

 private:
  void OnClicked();
  std::optional<COLORREF> AskForColor() const;
  void NotifyParent(ColorPickerCode code) const;

  COLORREF color_ = kColorAutomatic;
};
