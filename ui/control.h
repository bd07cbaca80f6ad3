#pragma once

#include "ui/draw/canvas.h"
#include "ui/window.h"

enum class NotifyPhase : int32_t {
  kNone = 0,
  kBefore = 1,  // a non-zero answer vetoes, where the control allows it
  kCommand = 2,
  kAfter = 3,
};

// The WM_NOTIFY record of our own controls. Each family of controls owns a block of negative codes.
struct UiNotify {
  // Null unless the header is this code in this phase.
  static const UiNotify* Match(const NMHDR& header, int code,
                               NotifyPhase phase = NotifyPhase::kAfter);

  NMHDR header;
  NotifyPhase phase;
  intptr_t first;
  intptr_t second;
  intptr_t third;
};

LRESULT Ui_Notify(CWindowRef sender, int code, NotifyPhase phase, intptr_t first = 0,
                  intptr_t second = 0, intptr_t third = 0);

// A window that paints all of itself, double-buffered, and repaints when its size, text or enabled
// state changes.
class CControl : public CWindow {
 protected:
  // The canvas is as large as the client area, is filled with the face colour and has the
  // window's font and a transparent text background.
  virtual void OnPaint(CCanvas& canvas, const RECT& client) = 0;
  MessageResult OnMessage(const WindowMessage& message) override;

  LRESULT Notify(int code, NotifyPhase phase, intptr_t first = 0, intptr_t second = 0,
                 intptr_t third = 0) const {
    return Ui_Notify(window_, code, phase, first, second, third);
  }
  // Asks for one WM_MOUSELEAVE.
  void TrackMouseLeave() const;
  void PaintInto(HDC dc);
};

// Lets the window's parent paint its background into `dc`, whose origin is the window's.
void Ui_CopyParentBackground(CWindowRef window, HDC dc);
