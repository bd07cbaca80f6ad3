#include "tools-app/controls/thumbnails/document_editor.h"

#include <algorithm>
#include <utility>

#include "tools-app/model/items/item_link.h"
#include "tools-app/model/items/item_walks.h"

namespace {

void InsertAll(CItemArray& list, ptrdiff_t position, const std::vector<ItemPtr>& items) {
  for (const ItemPtr& item : items) list.InsertAt(position++, item);
}

}  // namespace

void CDocumentEditor::SetList(CItemArray* list) {
  ReleaseClipboard();
  list_ = list;
  Tidy();
}

CPageNode* CDocumentEditor::Page(ThumbnailPlace place) const {
  CItemNode* node = Pages(place.document).GetResolved(place.page);
  return node ? node->As<CPageNode>() : nullptr;
}

std::vector<int> CDocumentEditor::PagesOfSameSource(ThumbnailPlace place) const {
  const auto source_of = [&](int page) {
    const CPageNode* node = Page({place.document, page});
    return node ? node->GetOwner() : nullptr;
  };
  std::vector<int> pages;
  for (int page = 0; page < std::ssize(Pages(place.document)); ++page) {
    if (source_of(page) == source_of(place.page)) pages.push_back(page);
  }
  return pages;
}

bool CDocumentEditor::Drop(const CThumbnailSelection& selection,
                           const ThumbnailDropTarget& target) {
  ReleaseClipboard();
  if (selection.IsEmpty() || !target.IsValid()) return false;
  CItemArray& source = ListOf(selection);
  CItemArray& destination = target.IsPage() ? Pages(target.document) : *list_;
  ptrdiff_t position = (target.IsPage() ? target.page : target.document) + target.after;
  if (&source == &destination) {
    position -=
        std::ranges::count_if(selection.Indexes(), [&](int index) { return index < position; });
  }

  const Items moved = source.TakeAll(selection.Indexes());
  if (selection.HasPages() == target.IsPage()) {
    InsertAll(destination, position, moved);
  } else if (selection.HasPages()) {
    destination.InsertAt(position, NewDocument(moved));
  } else {
    for (const ItemPtr& document : moved) {
      // The emptied document goes back for Tidy, which releases it as a list does.
      list_->Add(document);
      CPageList& pages = Tool_GetPageList(*document->As<CDocumentItem>());
      while (!pages.empty()) destination.InsertAt(position++, pages.Take(0));
    }
  }
  Tidy();
  return true;
}

bool CDocumentEditor::Remove(const CThumbnailSelection& selection) {
  const bool removed = Cut(selection);
  if (removed) ReleaseClipboard();
  return removed;
}

bool CDocumentEditor::Cut(const CThumbnailSelection& selection) {
  if (selection.IsEmpty()) return false;
  clipboard_ = ListOf(selection).TakeAll(selection.Indexes());
  clipboard_was_cut_ = true;
  Tidy();
  return true;
}

void CDocumentEditor::Copy(const CThumbnailSelection& selection) {
  if (selection.IsEmpty()) return;
  ReleaseClipboard();
  for (const int index : selection.Indexes()) clipboard_.push_back(ListOf(selection)[index]);
  clipboard_was_cut_ = false;
}

bool CDocumentEditor::Paste(const CThumbnailSelection& selection, bool after) {
  if (selection.IsEmpty() || !CanPaste()) return false;
  const bool pages = !clipboard_.front()->As<CDocumentItem>();
  const Items items = ItemsToPaste();
  const int position = after ? selection.Last() + 1 : selection.First();
  if (selection.HasPages() == pages) {
    InsertAll(ListOf(selection), position, items);
  } else if (pages) {
    list_->InsertAt(position, NewDocument(items));
  } else {
    InsertAll(*list_, selection.Document() + after, items);
  }
  Tidy();
  return true;
}

CItemArray& CDocumentEditor::ListOf(const CThumbnailSelection& selection) const {
  return selection.HasPages() ? Pages(selection.Document()) : *list_;
}

int32_t CDocumentEditor::NextDocumentNumber() const {
  int32_t highest = 0;
  for (int i = 0; i < Count(); ++i) highest = std::max(highest, Document(i).number);
  return highest + 1;
}

ItemPtr CDocumentEditor::NewDocument(const Items& pages) const {
  const auto document = std::make_shared<CDocumentItem>();
  document->options = Document(0).options;
  document->number = NextDocumentNumber();
  InsertAll(Tool_GetPageList(*document), 0, pages);
  return document;
}

CDocumentEditor::Items CDocumentEditor::ItemsToPaste() {
  if (std::exchange(clipboard_was_cut_, false)) return clipboard_;
  Items copies;
  int32_t number = NextDocumentNumber();
  for (const ItemPtr& item : clipboard_) {
    ItemPtr copy = Ui_CloneItemTree(Tool_ResolveLink(item.get()));
    if (!copy) continue;
    if (auto* document = copy->As<CDocumentItem>()) document->number = number++;
    copies.push_back(std::move(copy));
  }
  return copies;
}

void CDocumentEditor::Tidy() {
  for (int i = Count() - 1; i >= 0; --i) {
    if (Pages(i).empty()) list_->DeleteAt(i);
  }
  for (int i = 0; i < Count(); ++i) {
    Document(i).order = i;
    int32_t order = 0;
    for (CPageNode* page : Pages(i).All<CPageNode>()) page->order = order++;
  }
}
