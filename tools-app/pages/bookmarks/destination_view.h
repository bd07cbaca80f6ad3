#pragma once

#include "tools-app/pages/bookmarks/view_modes.h"
#include "ui/control.h"

// Shows what a bookmark does: a sketch of its page, or its address as a link. It keeps a copy of
// what it shows, so the bookmark may go away.
class CDestinationView : public CControl {
 public:
  CDestinationView();

  void SetBookmark(const CBookmarkItem* bookmark);

 protected:
  MessageResult OnMessage(const WindowMessage& message) override;
  void OnPaint(CCanvas& canvas, const RECT& client) override;

 private:
  // Returns its height.
  int DrawHeader(HDC dc, const RECT& area) const;
  void DrawWebLink(HDC dc, const RECT& area);
  void DrawPagePreview(HDC dc, const RECT& area) const;
  void OpenLink();

  std::optional<BookmarkDestination> destination_;
  std::optional<PageExtent> page_;
  CScopedFont text_font_;
  CScopedFont link_font_;
  // Empty unless the address may be opened.
  RECT link_ = {};
  bool visited_ = false;
};

// Only web and mail addresses are: any other text from a file could name a program.
bool Ui_IsSafeToOpen(std::wstring_view address);
