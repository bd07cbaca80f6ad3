#include "tools-app/model/items/page_node.h"

#include "pdf/edit/pdfe_extract.h"
#include "tools-app/model/items/bookmark_item.h"
#include "tools-app/model/items/document_item.h"
#include "tools-app/model/items/thumbnail_holder.h"

void CPageNode::DetachBookmarks() {
  while (!bookmarks_.empty()) bookmarks_.back()->RemovePage(this);
}

void CPageNode::CopyLinks(const CPageNode& source) {
  if (&source == this) return;
  DetachBookmarks();
  for (CBookmarkItem* bookmark : source.bookmarks_) bookmark->AddPage(this);
}

CThumbnailHolder* CPageNode::GetThumbnail(WStringView file) {
  if (file.empty() && thumbnail_ && thumbnail_->from_document) return thumbnail_.get();
  DiscardThumbnail();
  const CDocumentItem* document = GetDocumentOwner();
  if (file.empty() && (!document || !document->edit_document)) return nullptr;
  thumbnail_ = std::make_shared<CThumbnailHolder>();
  thumbnail_->keep_aspect = true;
  if (file.empty()) {
    ImagePagePtr image;
    PDFE_GetThumbnail(document->edit_document.get(), number, &image);
    thumbnail_->LoadFromEngine(std::move(image));
    thumbnail_->from_document = true;
  } else {
    thumbnail_->LoadFromFile(file);
  }
  return thumbnail_.get();
}

void CPageNode::ClearThumbnail() {
  if (thumbnail_ && !thumbnail_->from_document) DiscardThumbnail();
}

void CPageNode::ResetThumbnail() {
  if (!thumbnail_) return;
  thumbnail_->LoadFromEngine(nullptr);
  thumbnail_->from_document = false;
}
