#pragma once

#include <span>
#include <utility>

#include "tools-app/controls/basic/toolbar_button.h"
#include "ui/window.h"

// The bookmarks editor's row of commands: a flat, wrapping toolbar of icon and text buttons that
// paints them in the program's look and shows their whole texts as tips. It is a tab stop: the
// arrows, Home and End move among its enabled buttons, and Space or Enter presses the one lit.
class CBookmarksToolbar : public CWindow {
 public:
  struct Button {
    int command;  // 0 for a separator
    int icon;
  };

  ~CBookmarksToolbar() override { Destroy(); }

  bool Create(HWND parent, std::span<const Button> buttons);
  void SetButtonText(int command, const std::wstring& text) const;
  void EnableButton(int command, bool enabled) const;
  // Lays the buttons out for `width` and returns the height that they need.
  int FitWidth(int width) const;

 protected:
  MessageResult OnMessage(const WindowMessage& message) override;
  MessageResult OnReflected(const WindowMessage& message) override;

 private:
  void OnKeyDown(WPARAM key);
  // The first enabled button after `from` in the direction of `step` (1 or -1); -1 for none.
  int EnabledButton(int from, int step) const;
  void Light(int index);
  LRESULT OnCustomDraw(NMCUSTOMDRAW& draw) const;
  void GetTip(NMTBGETINFOTIPW& tip) const;

  // The button that the keyboard reached last, lit again when the focus comes back.
  int keyed_ = -1;
  // Goes after the window, which uses it.
  CScopedImageList images_;
};
