#pragma once

#include "tools-app/controls/basic/menu_shadow.h"

// The frame of one menu window while it is open: a one-pixel border, the icon column running
// through the left edge, the top left open under the button that opened the menu, and a shadow
// where the system draws none.
class CMenuWindowSkin : public CWindow {
 public:
  struct Look {
    RECT opener;  // on the screen; empty for sub-menus and context menus
    COLORREF border;
    COLORREF fill;
    COLORREF strip;
  };

  explicit CMenuWindowSkin(const Look& look);

 protected:
  MessageResult OnMessage(const WindowMessage& message) override;

 private:
  // Over the frame's width only, when `keep_inside`.
  void PaintFrame(HRGN update, bool keep_inside) const;
  void OpenShadows();

  Look look_;
  SIZE frame_;
  CMenuShadow right_shadow_;
  CMenuShadow bottom_shadow_;
};
