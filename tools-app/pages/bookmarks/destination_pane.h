#pragma once

#include "tools-app/controls/basic/caption_label.h"
#include "tools-app/pages/bookmarks/destination_view.h"

// The destination of the selected bookmark, under a caption with its path.
class CDestinationPane : public CControl {
 public:
  void SetBookmark(const CBookmarkItem* bookmark);
  void Retranslate();

 protected:
  void OnCreate() override;
  void OnSize(SIZE client) override;
  void OnPaint(CCanvas&, const RECT&) override {}

 private:
  CCaptionLabel caption_;
  CDestinationView view_;
  std::wstring path_;
};
