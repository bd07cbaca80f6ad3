#pragma once

#include <functional>

#include "tools-app/model/items/bookmark_item.h"
#include "tools-app/model/items/item_array.h"

// Visits each bookmark before its children, without recursion; `visit` says whether to descend.
void Ui_WalkBookmarks(const CItemArray& bookmarks,
                      const std::function<bool(CBookmarkItem& bookmark, int level)>& visit);

struct BookmarkDropTarget {
  static constexpr int kNone = -1;
  // Above the first row: the dragged bookmark becomes the parent of all others.
  static constexpr int kTopBand = -2;

  int row = kNone;
  bool as_child = false;

  bool operator==(const BookmarkDropTarget&) const = default;
};

// A document's bookmarks as the rows of a tree, with a selection of siblings and the edits on it.
// It changes the items in place. The `order` of a shown bookmark is its row.
class CBookmarkOutline {
 public:
  struct Row {
    CBookmarkItem* bookmark;
    int level;
  };

  // The list must stay, and change only through this object, until the next call.
  void SetItems(CItemArray* bookmarks);
  const std::vector<Row>& Rows() const { return rows_; }
  int RowCount() const { return static_cast<int>(rows_.size()); }
  bool HasRow(int row) const { return row >= 0 && row < RowCount(); }
  // In the order of the rows.
  std::vector<CBookmarkItem*> Selection() const;

  void SetExpanded(int row, bool expanded);
  // `toggle` is the Ctrl key and `extend` the Shift key.
  void ClickRow(int row, bool toggle = false, bool extend = false);
  // Selects it alone, and expands its ancestors.
  void SelectItem(CBookmarkItem* bookmark);
  // The next bookmark, shown or not, whose title matches the wildcard pattern in any case.
  CBookmarkItem* Find(WStringView pattern, const CBookmarkItem* after) const;

  // Behind the selection, or last. A bookmark without a title is refused.
  bool AddItem(std::shared_ptr<CBookmarkItem> bookmark);
  void DeleteSelected();
  void ReplaceAll(std::span<const ItemPtr> bookmarks);

  bool CanDrop(BookmarkDropTarget target) const;
  void Drop(BookmarkDropTarget target);

 private:
  void Rebuild();
  void ClearSelection();
  CItemArray& ListOf(const CBookmarkItem& bookmark) const;
  std::vector<ItemPtr> TakeSelection();

  CItemArray* bookmarks_ = nullptr;
  std::vector<Row> rows_;
  int anchor_ = -1;
};
