#pragma once

#include "tools-app/controls/basic/icon_button_look.h"
#include "ui/control.h"
#include "ui/draw/drawing.h"

// The WM_COMMAND code of a click on a button's drop part.
inline constexpr int kButtonDropClicked = 10;

// Sent with WM_ERASEBKGND as lParam by a button whose parent paints its background: the parent
// paints the part of its background behind `rect` into the device context, whose origin is the
// button's. A colour other than 0 replaces the parent's own base colour.
struct IconButtonBackground {
  static constexpr UINT kSize = 24;

  UINT size = kSize;
  COLORREF color = 0;
  RECT rect = {};
};

// Our push button: a rounded face with an icon, a caption and an optional drop part. BS_FLAT
// gives it the flat face.
class CIconStatic : public CControl {
 public:
  static constexpr int kFittingSize = -1;

  // Accepts push buttons only. CreateChild makes a button of its own.
  bool Attach(HWND button);

  void SetIcon(int icon_id, int size = kFittingSize);
  void ShowDropPart(bool shown = true);
  // For a button on a coloured bar, which paints the background around and inside the face.
  void UseParentBackground() { on_bar_ = true; }
  // A latched button is drawn down and ignores input.
  void SetLatched(bool latched);
  // Where a menu of this button opens.
  // Under the button, for its drop-down menu, which then leaves its top border open over it.
  POINT MenuPoint() const;

  static int FittingIconSize(int height) { return Ui_FittingIconSize(height); }

 protected:
  // Paints what the face shows, by default the icon and the caption. `area` is the face inside
  // its edges, left of the drop part, and follows the pushed face.
  virtual void PaintContent(CCanvas& canvas, const RECT& area);

  const wchar_t* WindowClass() const override { return L"Button"; }
  void OnCreate() override;
  MessageResult OnMessage(const WindowMessage& message) override;
  MessageResult OnReflected(const WindowMessage& message) override;
  void OnPaint(CCanvas& canvas, const RECT& client) override;

 private:
  MessageResult OnMouse(const WindowMessage& message);
  IconButtonState State() const;
  void PaintFace(CCanvas& canvas, const IconButtonState& state, const IconButtonColors& colors,
                 const IconButtonLayout& layout) const;
  void PaintBarFace(CCanvas& canvas, const IconButtonState& state,
                    const IconButtonColors& colors) const;
  void RequestBackground(HDC dc, COLORREF color, const RECT& rect) const;

  HICON icon_ = nullptr;
  int icon_id_ = 0;
  int icon_size_ = 0;
  bool on_bar_ = false;
  bool has_drop_part_ = false;
  bool drop_pressed_ = false;
  bool hot_ = false;
  bool latched_ = false;
  bool is_default_ = false;
};
