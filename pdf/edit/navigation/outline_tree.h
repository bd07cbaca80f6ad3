#pragma once

#include "pdf/edit/navigation/dest_resolver.h"
#include "pdf/edit/pdfe_outlines.h"

// The shape of a document's outline, edited in place. Items hold dictionaries; a null parent is
// the top level.
class CPdfOutlineTree {
 public:
  using Item = EditOutlineItem;

  explicit CPdfOutlineTree(CPdfDocument* document) : document_(document) {}

  // Makes Parent, Prev and Last agree with First and Next, and cuts chains that loop. Everything
  // else here relies on it.
  ErrCode RepairLinks();

  // Null when there is none.
  Item GetRelated(Item item, OutlineRelation relation) const;
  ErrCode Link(Item item, Item parent, OutlinePlacement placement);
  ErrCode MoveItem(Item item, Item parent, OutlinePlacement placement);
  void Unlink(Item item);

  void MarkChanged() { changed_ = true; }
  // Only the sign of an item's Count is kept up to date by the edits.
  void UpdateCounts();

  uint64_t& Tag(Item item) { return tags_[item]; }

 private:
  Item Root() const;
  Item EnsureRoot();
  void SetLink(Item item, std::string_view key, Item target);
  void InsertBetween(Item item, Item parent, Item previous, Item next);

  CPdfDocument* document_;
  std::unordered_map<Item, uint64_t> tags_;
  bool changed_ = false;
};
