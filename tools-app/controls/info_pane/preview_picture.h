#pragma once

#include "tools-app/controls/info_pane/page_preview.h"
#include "ui/control.h"

// Shows a page of an image with a button to edit it, or else an icon.
class CPreviewPicture : public CControl {
 public:
  // The WM_COMMAND that the parent gets from the button.
  static constexpr int kEditCommand = 32942;

  // The icon, which is not owned, shows while there is no picture. Null means "no item".
  void SetContent(std::shared_ptr<const PagePreview> page, HICON type_icon);

 protected:
  MessageResult OnMessage(const WindowMessage& message) override;
  void OnPaint(CCanvas& canvas, const RECT& client) override;

 private:
  RECT ButtonRect() const;

  std::shared_ptr<const PagePreview> page_;
  HICON type_icon_ = nullptr;
  bool hot_ = false;
  bool pressed_ = false;
};
