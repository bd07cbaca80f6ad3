#pragma once

#include <optional>

#include "tools-app/model/items/file_node.h"

class CBookmarkItem;
class CPdfWriterPage;
class CThumbnailHolder;

struct PageRecord {
  int32_t rotation = 0;
  PdfwRect crop_box;
  PdfwRect media_box;

  bool operator==(const PageRecord&) const = default;
};

// One page. Its children are links to the image pages, texts and drawings placed on it.
class CPageNode final : public CFileNode {
 public:
  static constexpr ItemKind kKind = ItemKind::kPage;

  CPageNode() : CFileNode(kKind) {}
  ~CPageNode() override { DetachBookmarks(); }

  // The bookmarks that lead here. CBookmarkItem::AddPage and RemovePage keep both sides.
  const std::vector<CBookmarkItem*>& GetBookmarks() const { return bookmarks_; }
  void DetachBookmarks();
  // Makes the source's bookmarks, and no others, lead to this page too.
  void CopyLinks(const CPageNode& source);

  // With a path, a new thumbnail from that file. Without, the one embedded in the owner's open
  // document (an empty holder when there is none), or null.
  CThumbnailHolder* GetThumbnail(WStringView file = {});
  CThumbnailHolder* CurrentThumbnail() const { return thumbnail_.get(); }
  // Discards the thumbnail unless it is the document's own.
  void ClearThumbnail();
  // Keeps the holder, without a picture.
  void ResetThumbnail();
  void DiscardThumbnail() { thumbnail_.reset(); }

  uint32_t number = 0;  // in its source document, from 0
  // Of a page that a run made of pictures or text: the file that it was made of, and its page
  // there, from 0, by which a page that cannot be written is named.
  WString made_from;
  uint32_t made_from_page = 0;
  PageRecord record;
  // What `record` was before the user edited it; empty while it is unedited.
  std::optional<PageRecord> original_record;
  CPdfWriterPage* writer_page = nullptr;

 private:
  friend class CBookmarkItem;

  void OnClear() override { DetachBookmarks(); }
  void OnResetWriterHandle() override { writer_page = nullptr; }

  std::vector<CBookmarkItem*> bookmarks_;
  std::shared_ptr<CThumbnailHolder> thumbnail_;
};
