#include "tools-app/model/items/item_node.h"

#include "tools-app/model/items/document_item.h"
#include "tools-app/model/items/item_array.h"

CWeakNode::CWeakNode(const CItemNode* node) : anchor_(node ? node->anchor_ : nullptr) {}

CItemNode::CItemNode(ItemKind kind, CItemNode* owner)
    : kind_(kind), anchor_(std::make_shared<CItemNode*>(this)), owner_(owner) {}

CItemNode::~CItemNode() {
  RemoveAllChildren();
  *anchor_ = nullptr;
}

CDocumentItem* CItemNode::GetDocumentOwner() const {
  return GetOwner() ? GetOwner()->As<CDocumentItem>() : nullptr;
}

CDocumentItem* CItemNode::FindDocument() const {
  for (CItemNode* node = GetParent(); node; node = node->GetParent()) {
    if (auto* document = node->As<CDocumentItem>()) return document;
  }
  return nullptr;
}

CItemArray& CItemNode::GetChildList() {
  if (!children_) SetChildList(std::make_unique<CItemArray>());
  return *children_;
}

void CItemNode::SetChildList(std::unique_ptr<CItemArray> list) {
  RemoveAllChildren();
  children_ = std::move(list);
  children_->parent_ = this;
}

size_t CItemNode::GetChildCount() const { return children_ ? children_->size() : 0; }

CItemNode* CItemNode::GetChild(size_t index) const { return (*children_)[index].get(); }

int CItemNode::AddChild(ItemPtr node) { return GetChildList().Add(std::move(node)); }

int CItemNode::AddLink(CItemNode* target, const CPdfWriterMatrix& placement) {
  return GetChildList().InsertLink(PTRDIFF_MAX, target, placement);
}

void CItemNode::RemoveAllChildren() {
  if (children_) children_->DeleteAll();
}

void CItemNode::Purge() {
  if (children_) children_->Purge();
}

void CItemNode::Clear() {
  OnClear();
  RemoveAllChildren();
}

uint32_t CItemNode::AddUse(bool count) { return uses_ += count; }

uint32_t CItemNode::ReleaseUse(bool all) { return uses_ = all || uses_ == 0 ? 0 : uses_ - 1; }

void CItemNode::ResetWriterHandles(bool deep) {
  OnResetWriterHandle();
  if (deep && children_) children_->ResetWriterHandles(true);
}
