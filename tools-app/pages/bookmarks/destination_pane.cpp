#include "tools-app/pages/bookmarks/destination_pane.h"

#include "resources/pdfkorrin3/bookmarks.h"
#include "ui/translation.h"

void CDestinationPane::SetBookmark(const CBookmarkItem* bookmark) {
  view_.SetBookmark(bookmark);
  path_.clear();
  for (; bookmark; bookmark = bookmark->GetParentBookmark()) {
    path_.insert(0, L"<" + bookmark->title + L">\\");
  }
  Retranslate();
}

void CDestinationPane::Retranslate() {
  caption_.SetText(Ui_Translate(L"Destination View and Properties"));
  caption_.SetSubText(path_.empty() ? Ui_Translate(L"<None>") : path_);
  view_.Invalidate();
}

void CDestinationPane::OnCreate() {
  caption_.CreateChild(*this);
  caption_.SetStyle(CaptionStyle::kBanner);
  view_.CreateChild(*this, {}, IDC_DESTINATION_PREVIEW);
  Retranslate();
}

void CDestinationPane::OnSize(SIZE client) {
  caption_.SetBounds({0, 0, client.cx, caption_.GetHeight()});
  view_.SetBounds({0, caption_.GetHeight(), client.cx, client.cy});
}
