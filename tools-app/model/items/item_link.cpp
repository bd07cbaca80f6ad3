#include "tools-app/model/items/item_link.h"

void CItemLink::SetTarget(CItemNode* target) {
  if (target == target_.get()) return;
  if (target_) {
    --target_->links_;
    if (target_->GetParent() == this) target_->SetParent(nullptr);
  }
  target_ = target ? target->shared_from_this() : nullptr;
  if (target_) {
    ++target_->links_;
    target_->SetParent(this);
  }
}

void CItemLink::ResetUse() {
  if (target_) target_->ResetUse();
}

CItemNode* Tool_ResolveLink(CItemNode* node) {
  while (node && node->As<CItemLink>()) node = node->As<CItemLink>()->GetTarget();
  return node;
}
