#pragma once

#include <array>

#include "tools-app/model/items/file_node.h"

class CPageNode;
class CPdfIndirectObject;

// An outline item of the document tools engine.
using OutlineHandle = CPdfIndirectObject*;
inline constexpr OutlineHandle kNoOutlineItem = nullptr;

struct BookmarkDestination {
  static constexpr int32_t kDefaultType = 2;
  static constexpr uint32_t kUsesText = 0x1;
  // An action of the file that no field here describes; the file's own item holds it.
  static constexpr uint32_t kKeepsAction = 0x40;

  int32_t type = 0;
  uint32_t flags = 0;
  int32_t page = 0;
  std::array<double, 4> coordinates{};
  double zoom = 0;
  WString text;  // a web address or a file name; the kind of a kept action

  bool operator==(const BookmarkDestination&) const = default;
};

// One bookmark; its children are the bookmarks below it.
class CBookmarkItem final : public CFileNode {
 public:
  static constexpr ItemKind kKind = ItemKind::kBookmark;

  CBookmarkItem() : CFileNode(kKind) {}
  ~CBookmarkItem() override { OnClear(); }

  // The values of a bookmark that the user has just made.
  void Reset();
  // Also the order and the state, but not the pages. A null source does nothing.
  void CopyProperties(const CBookmarkItem* source);
  CBookmarkItem* GetParentBookmark() const;

  // Both note whether the expansion differs from the file's.
  void ResetState() override;
  void SetChecked(bool on) override;

  // The page nodes that it leads to. A page that goes away leaves the list by itself.
  const std::vector<CPageNode*>& GetPages() const { return pages_; }
  void AddPage(CPageNode* page);
  bool RemovePage(CPageNode* page);

  WString title;
  uint32_t color = 0;
  uint32_t style = 0;
  BookmarkDestination destination;
  OutlineHandle outline_item = kNoOutlineItem;  // in its own open document
  // The number of that item's object in the file, by which it is found again when the file is
  // opened once more; 0 for a bookmark not read of a file.
  uint32_t outline_number = 0;

 private:
  void OnClear() override;

  std::vector<CPageNode*> pages_;
};
