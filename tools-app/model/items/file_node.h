#pragma once

#include "tools-app/model/items/item_node.h"

enum ItemState : uint32_t {
  kStateExpanded = 0x1,  // or chosen
  kStateSelected = 0x2,
  kStateDeleted = 0x4,
  kStateModified = 0x8,
  kStateNew = 0x10,
  kStateMoved = 0x20,
  kStateExpandedInFile = 0x1000,
  kStateDestinationChanged = 0x10000,
  kStateExpansionChanged = 0x100000,
  kStateAll = 0xFFFFFFFF,
};

// A document, page or bookmark: what lists and editors show and change.
class CFileNode : public CItemNode {
 public:
  using CItemNode::CItemNode;

  uint32_t GetState() const { return state_; }
  bool HasState(uint32_t bits) const { return state_ & bits; }
  uint32_t SetState(uint32_t set, uint32_t clear) { return state_ = set | (state_ & ~clear); }
  virtual void ResetState() { state_ = 0; }
  virtual void SetChecked(bool on) { SetState(on ? kStateExpanded : 0u, kStateExpanded); }
  void SetSelected(bool on) { SetState(on ? kStateSelected : 0u, kStateSelected); }
  void MarkNew() { SetState(kStateNew, kStateAll); }
  void MarkMoved() { SetState(kStateMoved, 0); }

  // Its position in the list that shows it.
  int32_t order = 0;

 private:
  uint32_t state_ = 0;
};
