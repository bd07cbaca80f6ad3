#pragma once

#include "tools-app/model/items/item_node.h"

// Stands for another node, which it keeps alive. Uses are passed on to the target.
class CItemLink final : public CItemNode {
 public:
  static constexpr ItemKind kKind = ItemKind::kLink;

  CItemLink() : CItemNode(kKind) {}
  ~CItemLink() override { SetTarget(nullptr); }

  CItemNode* GetTarget() const { return target_.get(); }
  // The link becomes the target's parent.
  void SetTarget(CItemNode* target);

  uint32_t AddUse(bool count) override { return target_ ? target_->AddUse(count) : 0; }
  uint32_t ReleaseUse(bool all) override { return target_ ? target_->ReleaseUse(all) : 0; }
  void ResetUse() override;

  // Where the target is drawn on the page that holds the link.
  CPdfWriterMatrix placement;

 private:
  void OnClear() override { SetTarget(nullptr); }

  ItemPtr target_;
};

// The first node along a chain of links that is no link: `node` itself when it is none.
CItemNode* Tool_ResolveLink(CItemNode* node);
