#pragma once

#include <set>

#include "tools-app/model/items/item_node.h"

// An ordered list of nodes. An inserted node gets the list's parent, and its owner unless it has
// one. Exhausted memory throws std::bad_alloc and leaves the list as it was.
class CItemArray {
 public:
  explicit CItemArray(CItemNode* owner = nullptr, CItemNode* parent = nullptr)
      : owner_(owner), parent_(parent) {}
  CItemArray(const CItemArray&) = delete;
  CItemArray& operator=(const CItemArray&) = delete;
  virtual ~CItemArray() = default;

  size_t size() const { return items_.size(); }
  bool empty() const { return items_.empty(); }
  const ItemPtr& operator[](size_t index) const { return items_[index]; }
  auto begin() const { return items_.cbegin(); }
  auto end() const { return items_.cend(); }

  CItemNode* GetOwner() const;
  CItemNode* GetParent() const { return parent_.Get(); }
  // -1 when the node is not in the list.
  int IndexOf(const CItemNode* node) const;
  // The entry, or the target when it is a link.
  CItemNode* GetResolved(size_t index, bool* is_link = nullptr) const;
  // The resolved entries of one kind, in order.
  template <typename Node>
  std::vector<Node*> All() const {
    std::vector<Node*> nodes;
    for (size_t i = 0; i < size(); ++i) {
      CItemNode* node = GetResolved(i);
      if (node && node->As<Node>()) nodes.push_back(node->As<Node>());
    }
    return nodes;
  }

  // A position outside the list means its nearer end. Returns the index used.
  int InsertAt(ptrdiff_t position, ItemPtr node);
  int Add(ItemPtr node) { return InsertAt(std::ssize(items_), std::move(node)); }
  template <typename Node, typename... Arguments>
  Node* AddNew(Arguments&&... arguments) {
    const auto node = std::make_shared<Node>(std::forward<Arguments>(arguments)...);
    Add(node);
    return node.get();
  }
  int InsertLink(ptrdiff_t position, CItemNode* target, const CPdfWriterMatrix& placement = {});
  int AddLink(CItemNode* target) { return InsertLink(std::ssize(items_), target); }

  // Takes a node out, to be put elsewhere.
  ItemPtr Take(size_t index);
  // The same for several, in one pass. They come back in the list's order.
  std::vector<ItemPtr> TakeAll(const std::set<int>& indexes);
  // A released node that links point at lives on, without an owner.
  void DeleteAt(size_t index);
  void DeleteAll();
  // Releases the nodes with kItemRemoved and the links to them, at every depth.
  void Purge();

  void ResetWriterHandles(bool deep);

 protected:
  std::vector<ItemPtr> items_;

 private:
  friend class CItemNode;

  void Release(CItemNode& node) const;

  CWeakNode owner_;
  CWeakNode parent_;
};

// A tool's sources or targets.
using CDocumentList = CItemArray;
