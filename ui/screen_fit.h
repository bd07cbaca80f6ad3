#pragma once

#include <vector>

#include "ui/window_ref.h"

// Keeps a fixed-size modal dialog that is larger than the work area of its screen within that
// area. The dialog then opens no larger than the area; the row of OK and Cancel keeps its place
// at the bottom and the rest of the dialog scrolls above it, following the keyboard focus. A
// dialog that fits is left as it is.
class CScreenFit {
 public:
  CScreenFit() = default;
  CScreenFit(const CScreenFit&) = delete;
  CScreenFit& operator=(const CScreenFit&) = delete;
  ~CScreenFit();

  // Call once the controls have their places, before the dialog is placed on the screen.
  void Init(CWindowRef dialog);
  bool IsActive() const { return dialog_ != nullptr; }
  // Serves the dialog's own scroll bars, the wheel and the moves of the focus; true if handled.
  bool OnMessage(UINT id, WPARAM wparam, LPARAM lparam);

 private:
  struct Entry {
    CWindowRef window;
    RECT bounds;
    bool in_row;
  };

  void Collect();
  void Layout();
  void UpdateBars() const;
  void ScrollTo(POINT offset);
  void ShowFocus();
  int Requested(int bar, int request) const;
  SIZE View() const;
  static LRESULT CALLBACK FocusHook(int code, WPARAM wparam, LPARAM lparam);

  CWindowRef dialog_;
  // The dialog's client size as its template made it, and the top of its button row there.
  SIZE content_ = {};
  int row_top_ = 0;
  POINT offset_ = {};
  std::vector<Entry> entries_;
};
