#pragma once

#include <span>
#include <utility>

#include "tools-app/controls/basic/toolbar_button.h"
#include "ui/window.h"

// The bookmarks editor's row of commands: a flat, wrapping toolbar of icon and text buttons that
// paints them in the program's look and shows their whole texts as tips.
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
  MessageResult OnReflected(const WindowMessage& message) override;

 private:
  LRESULT OnCustomDraw(NMCUSTOMDRAW& draw) const;
  void GetTip(NMTBGETINFOTIPW& tip) const;

  // Goes after the window, which uses it.
  CScopedImageList images_;
};
