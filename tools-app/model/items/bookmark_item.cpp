#include "tools-app/model/items/bookmark_item.h"

#include <algorithm>

#include "tools-app/model/items/page_node.h"

namespace {

template <typename Node>
bool EraseLast(std::vector<Node*>* nodes, Node* node) {
  const auto place = std::find(nodes->rbegin(), nodes->rend(), node);
  if (place == nodes->rend()) return false;
  nodes->erase(std::next(place).base());
  return true;
}

}  // namespace

void CBookmarkItem::Reset() {
  title = W("Untitled");
  color = style = 0;
  destination = {.type = BookmarkDestination::kDefaultType, .zoom = 1};
}

void CBookmarkItem::CopyProperties(const CBookmarkItem* source) {
  if (!source) return;
  title = source->title;
  color = source->color;
  style = source->style;
  destination = source->destination;
  order = source->order;
  SetState(source->GetState(), kStateAll);
}

CBookmarkItem* CBookmarkItem::GetParentBookmark() const {
  return GetParent() ? GetParent()->As<CBookmarkItem>() : nullptr;
}

void CBookmarkItem::ResetState() {
  SetState(HasState(kStateExpanded) ? kStateExpandedInFile : 0u,
           ~(kStateExpanded | kStateSelected | kStateDeleted));
}

void CBookmarkItem::SetChecked(bool on) {
  constexpr uint32_t kChanged = kStateExpansionChanged | kStateModified;
  CFileNode::SetChecked(on);
  if (on != HasState(kStateExpandedInFile)) {
    SetState(kChanged, 0);
  } else if (HasState(kStateExpansionChanged)) {
    // The modified mark may also stand for an edited title, which must still be saved.
    SetState(0, kStateExpansionChanged);
  }
}

void CBookmarkItem::AddPage(CPageNode* page) {
  if (!page) return;
  pages_.push_back(page);
  try {
    page->bookmarks_.push_back(this);
  } catch (...) {
    pages_.pop_back();
    throw;
  }
}

bool CBookmarkItem::RemovePage(CPageNode* page) {
  return EraseLast(&pages_, page) && EraseLast(&page->bookmarks_, this);
}

void CBookmarkItem::OnClear() {
  while (!pages_.empty()) RemovePage(pages_.back());
}
