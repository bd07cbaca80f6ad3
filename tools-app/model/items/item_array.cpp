#include "tools-app/model/items/item_array.h"

#include <algorithm>
#include <utility>

#include "tools-app/model/items/document_item.h"
#include "tools-app/model/items/item_link.h"

CItemNode* CItemArray::GetOwner() const {
  return owner_.Get() || !GetParent() ? owner_.Get() : GetParent()->GetOwner();
}

int CItemArray::IndexOf(const CItemNode* node) const {
  const auto place =
      std::find_if(begin(), end(), [&](const ItemPtr& item) { return item.get() == node; });
  return place == end() ? -1 : static_cast<int>(place - begin());
}

CItemNode* CItemArray::GetResolved(size_t index, bool* is_link) const {
  if (is_link) *is_link = items_[index]->Kind() == ItemKind::kLink;
  return Tool_ResolveLink(items_[index].get());
}

int CItemArray::InsertAt(ptrdiff_t position, ItemPtr node) {
  if (!node) return -1;
  position = std::clamp<ptrdiff_t>(position, 0, std::ssize(items_));
  CItemNode& inserted = **items_.insert(items_.begin() + position, std::move(node));
  if (!inserted.GetOwner()) inserted.SetOwner(GetOwner());
  inserted.SetParent(GetParent());
  inserted.ClearFlags(kItemDetached);
  return static_cast<int>(position);
}

int CItemArray::InsertLink(ptrdiff_t position, CItemNode* target,
                           const CPdfWriterMatrix& placement) {
  if (!target) return -1;
  const auto link = std::make_shared<CItemLink>();
  link->placement = placement;
  const int index = InsertAt(position, link);
  link->SetTarget(target);
  return index;
}

ItemPtr CItemArray::Take(size_t index) {
  ItemPtr node = std::move(items_[index]);
  items_.erase(items_.begin() + static_cast<ptrdiff_t>(index));
  if (node->GetParent() == GetParent()) node->SetParent(nullptr);
  return node;
}

std::vector<ItemPtr> CItemArray::TakeAll(const std::set<int>& indexes) {
  std::vector<ItemPtr> taken;
  taken.reserve(indexes.size());
  for (const int index : indexes) {
    CItemNode& node = *taken.emplace_back(std::move(items_[index]));
    if (node.GetParent() == GetParent()) node.SetParent(nullptr);
  }
  std::erase(items_, nullptr);
  return taken;
}

void CItemArray::DeleteAt(size_t index) { Release(*Take(index)); }

void CItemArray::DeleteAll() {
  // The list is already empty for whatever a destructor looks at.
  for (const ItemPtr& node : std::exchange(items_, {})) Release(*node);
}

void CItemArray::Purge() {
  const auto stays = [](const ItemPtr& item) {
    const CItemNode* node = Tool_ResolveLink(item.get());
    return node && !node->HasFlag(kItemRemoved);
  };
  const auto removed = std::stable_partition(items_.begin(), items_.end(), stays);
  std::for_each(removed, items_.end(), [&](const ItemPtr& node) { Release(*node); });
  items_.erase(removed, items_.end());
  for (size_t i = 0; i < size(); ++i) GetResolved(i)->Purge();
}

void CItemArray::ResetWriterHandles(bool deep) {
  for (const ItemPtr& node : items_) node->ResetWriterHandles(deep);
}

void CItemArray::Release(CItemNode& node) const {
  if (node.links_ != 0) {
    node.SetFlags(kItemDetached);
    node.SetOwner(nullptr);
  }
  if (node.links_ != 0 || node.GetParent() == GetParent()) node.SetParent(nullptr);
}
