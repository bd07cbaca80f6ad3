#pragma once

#include "tools-app/controls/thumbnails/thumbnail_selection.h"
#include "tools-app/model/items/document_item.h"
#include "tools-app/model/items/page_node.h"

// Rearranges a list of target documents and their pages. Each edit returns whether it changed the
// list, which then has no empty documents and is renumbered.
class CDocumentEditor {
 public:
  void SetList(CItemArray* list);

  int Count() const { return list_ ? static_cast<int>(list_->size()) : 0; }
  CDocumentItem& Document(int index) const { return *(*list_)[index]->As<CDocumentItem>(); }
  CPageList& Pages(int document) const { return Tool_GetPageList(Document(document)); }
  // The target of a link; null for an entry that is no page.
  CPageNode* Page(ThumbnailPlace place) const;
  // The pages of the same document that were taken from the same source.
  std::vector<int> PagesOfSameSource(ThumbnailPlace place) const;

  bool Drop(const CThumbnailSelection& selection, const ThumbnailDropTarget& target);
  bool Remove(const CThumbnailSelection& selection);
  bool Cut(const CThumbnailSelection& selection);
  void Copy(const CThumbnailSelection& selection);
  // The first paste after a cut moves the items; any other inserts copies.
  bool Paste(const CThumbnailSelection& selection, bool after);
  bool CanPaste() const { return !clipboard_.empty(); }
  // What was cut and never pasted is gone.
  void ReleaseClipboard() { clipboard_.clear(); }

 private:
  using Items = std::vector<ItemPtr>;

  CItemArray& ListOf(const CThumbnailSelection& selection) const;
  int32_t NextDocumentNumber() const;
  ItemPtr NewDocument(const Items& pages) const;
  Items ItemsToPaste();
  void Tidy();

  CItemArray* list_ = nullptr;
  Items clipboard_;
  bool clipboard_was_cut_ = false;
};
