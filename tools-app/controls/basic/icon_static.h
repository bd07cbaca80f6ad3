#pragma once

#include "ui/control.h"
#include "ui/draw/drawing.h"

// The WM_COMMAND code of a click on a button's drop part.
inline constexpr int kButtonDropClicked = 10;

// Our push button: a rounded face with an icon, a caption and an optional drop part.
class CIconStatic : public CControl {
 public:
  static constexpr int kFittingSize = -1;

  // Accepts push buttons only. CreateChild makes a button of its own.
  bool Attach(HWND button);

  void SetIcon(int icon_id, int size = kFittingSize);
  void ShowDropPart(bool shown = true);
  // For a button on a coloured bar, whose background shows around the face.
  void UseParentBackground() { on_bar_ = true; }
  // A latched button is drawn down and ignores input.
  void SetLatched(bool latched);
  // Where a menu of this button opens.
  POINT MenuPoint() const { return ToScreen({0, ClientRect().bottom}); }

  static int FittingIconSize(int height);

 protected:
  // Paints the icon and the caption; `area` excludes the drop part and follows the pushed face.
  virtual void PaintContent(CCanvas& canvas, const RECT& area);

  const wchar_t* WindowClass() const override { return L"Button"; }
  void OnCreate() override;
  MessageResult OnMessage(const WindowMessage& message) override;
  MessageResult OnReflected(const WindowMessage& message) override;
  void OnPaint(CCanvas& canvas, const RECT& client) override;

 private:
  MessageResult OnMouse(const WindowMessage& message);
  RECT DropRect() const;
  COLORREF BaseColor() const { return on_bar_ ? kColorAccent : Ui_FaceColor(); }
  COLORREF TextColor() const;
  PanelLook Look(bool down) const;

  HICON icon_ = nullptr;
  int icon_size_ = 0;
  bool on_bar_ = false;
  bool has_drop_part_ = false;
  bool drop_pressed_ = false;
  bool hot_ = false;
  bool latched_ = false;
  bool is_default_ = false;
};
