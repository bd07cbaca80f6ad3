#pragma once

#include "tools-app/controls/basic/app_dialog.h"
#include "tools-app/controls/basic/percent_indicator.h"
#include "tools-app/model/items/image_page_item.h"
#include "ui/scroll_view.h"

// Mirrors and turns one page of an input image, in the item itself. RunModal answers IDOK when the
// page was changed.
class CEditImageDialog : public CAppDialog {
 public:
  explicit CEditImageDialog(CImagePageItem& page);

 protected:
  void OnInit() override;
  MessageResult OnMessage(const WindowMessage& message) override;
  void OnTimer(UINT_PTR id) override;
  bool OnCommand(int id, int code) override;

 private:
  // The page at its own size, centred or scrolled.
  class CImageView : public CScrollView {
   public:
    void SetPage(CImagePageItem& item);

   private:
    void OnPaint(CCanvas& canvas, const RECT& client) override;

    CImagePage* page_ = nullptr;
  };

  void Edit(int button);
  void Close();

  CImagePageItem& page_;
  CImageView view_;
  CPercentIndicator progress_;
  bool loaded_ = false;
  bool modified_ = false;
};
