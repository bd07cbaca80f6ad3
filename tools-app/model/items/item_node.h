#pragma once

#include <memory>

#include "base/types.h"
#include "pdf/writer/pdfw_types.h"

class CDocumentItem;
class CItemArray;
class CItemNode;
class CPathInfo;

// Nodes are made with std::make_shared. Lists and links keep them alive.
using ItemPtr = std::shared_ptr<CItemNode>;

enum class ItemKind {
  kDocument = 1,
  kLink = 2,
  kBookmark = 3,
  kFont = 4,
  kPage = 5,
  kImagePage = 6,
  kText = 7,
  kDrawing = 8,
  kPageSlot = 255,
  kBookmarkSlot = 256,
  kWatermarkSlot = 257,
  kImageSlot = 258,
  kTextSlot = 259,
  kUnusedSlot = 260,
  kFontSlot = 261,
  kDrawingSlot = 262,
  kInputFile = 263,
  kFileEntry = 264,
  kWatermark = 265,
};

enum ItemFlags : uint32_t {
  kItemDetached = 0x1,  // released by its list, and alive only for links
  kItemRemoved = 0x2,   // the next purge takes it, and links to it, out of their lists
  kItemCopy = 0x4,
  kItemFailed = 0x8,  // its file did not open, and is not tried again
  kItemLoaded = 0x10,
  kItemFromFile = 0x20,
  kItemEdited = 0x40,  // an image page, or a document's engine document
  kItemPrivateCopy = 0x100,
  kItemOpen = 0x200,
  kItemStopped = 0x400,    // loading was cancelled or a page did not decode
  kItemTemporary = 0x800,  // the file at its main path is deleted with it
  kItemAwaitsPassword = 0x1000,
  kItemMarked = 0x2000,  // new in a file list
  kItemWriterChanged = 0x4000,
  kItemShownOpen = 0x8000,  // a document whose open file the window's pages read
  kItemKeptOnReset = kItemDetached | kItemRemoved | kItemCopy | kItemMarked,
};

// Points at a node without keeping it alive, and at nothing once the node is gone.
class CWeakNode {
 public:
  CWeakNode(const CItemNode* node = nullptr);
  CItemNode* Get() const { return anchor_ ? *anchor_ : nullptr; }

 private:
  std::shared_ptr<CItemNode*> anchor_;
};

// The base of everything that a tool works on. Nodes carry no locks.
class CItemNode : public std::enable_shared_from_this<CItemNode> {
 public:
  explicit CItemNode(ItemKind kind, CItemNode* owner = nullptr);
  CItemNode(const CItemNode&) = delete;
  CItemNode& operator=(const CItemNode&) = delete;
  virtual ~CItemNode();

  ItemKind Kind() const { return kind_; }
  // Null for a node of another kind.
  template <typename Node>
  Node* As() {
    return kind_ == Node::kKind ? static_cast<Node*>(this) : nullptr;
  }
  template <typename Node>
  const Node* As() const {
    return const_cast<CItemNode*>(this)->As<Node>();
  }

  // Whether any of the flags is set.
  bool HasFlag(uint32_t flags) const { return flags_ & flags; }
  void SetFlags(uint32_t flags) { flags_ |= flags; }
  void ClearFlags(uint32_t flags) { flags_ &= ~flags; }

  // The document in whose tree the node was first put.
  CItemNode* GetOwner() const { return owner_.Get(); }
  void SetOwner(CItemNode* owner) { owner_ = owner; }
  CDocumentItem* GetDocumentOwner() const;
  // The node whose list holds this one, or the link that last took it as its target.
  CItemNode* GetParent() const { return parent_.Get(); }
  void SetParent(CItemNode* parent) { parent_ = parent; }
  // The nearest document among the parents: for a linked page, the last target that took it.
  CDocumentItem* FindDocument() const;
  // Null for the kinds that have no file.
  virtual CPathInfo* GetPathInfo() { return nullptr; }

  // Created on first use.
  CItemArray& GetChildList();
  void SetChildList(std::unique_ptr<CItemArray> list);
  size_t GetChildCount() const;
  CItemNode* GetChild(size_t index) const;
  // These return the position, or -1 for a null node.
  int AddChild(ItemPtr node);
  int AddLink(CItemNode* target, const CPdfWriterMatrix& placement = {});
  void RemoveAllChildren();
  void Purge();

  // Closes what the node has open and releases its children.
  virtual void Clear();

  // Content stays loaded while it has uses. AddUse(false) loads it without counting. Both return
  // the uses left.
  virtual uint32_t AddUse(bool count);
  virtual uint32_t ReleaseUse(bool all);
  virtual void ResetUse() { uses_ = 0; }

  // Forgets what belonged to a writer document that has been released.
  void ResetWriterHandles(bool deep);

 protected:
  virtual void OnClear() {}
  virtual void OnResetWriterHandle() {}

 private:
  friend class CItemLink;
  friend class CItemArray;
  friend class CWeakNode;

  const ItemKind kind_;
  uint32_t flags_ = 0;
  uint32_t links_ = 0;
  uint32_t uses_ = 0;
  std::shared_ptr<CItemNode*> anchor_;
  CWeakNode owner_;
  CWeakNode parent_;
  std::unique_ptr<CItemArray> children_;
};
