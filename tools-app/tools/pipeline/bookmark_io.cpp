#include "tools-app/tools/pipeline/bookmark_io.h"

#include <unordered_map>

#include "pdf/edit/pdfe_objects.h"
#include "tools-app/model/items/page_node.h"

namespace {

// The flags of a destination pass between the two unchanged.
static_assert(BookmarkDestination::kUsesText == kOutlineDestUri &&
              BookmarkDestination::kKeepsAction == kOutlineDestAction);

bool IsWebLink(const CBookmarkItem& bookmark) {
  return (bookmark.destination.flags & BookmarkDestination::kUsesText) != 0;
}

bool KeepsAction(const CBookmarkItem& bookmark) {
  return (bookmark.destination.flags & BookmarkDestination::kKeepsAction) != 0;
}

std::vector<CBookmarkItem*> ChildrenOf(CBookmarkItem& bookmark) {
  return bookmark.GetChildCount() == 0 ? std::vector<CBookmarkItem*>()
                                       : bookmark.GetChildList().All<CBookmarkItem>();
}

void FromOutlineRecord(const OutlineItemRecord& record, CBookmarkItem* bookmark) {
  bookmark->title = record.title;
  bookmark->style = record.style;
  bookmark->color = record.color[0] | record.color[1] << 8 | record.color[2] << 16;
  bookmark->destination = {static_cast<int32_t>(record.dest_kind),
                           record.dest_flags,
                           static_cast<int32_t>(record.dest_page),
                           {record.left, record.top, record.right, record.bottom},
                           record.zoom,
                           record.uri};
  bookmark->SetState(record.open ? kStateExpanded | kStateExpandedInFile : 0, kStateAll);
}

// Null at the end.
EditOutlineItem GetRelated(CPdfEditDocument* document, EditOutlineItem item,
                           OutlineRelation relation) {
  EditOutlineItem related = nullptr;
  PDFE_GetOutlineItem(document, item, item ? relation : OutlineRelation::kFirstTopLevel, &related);
  return related;
}

// Outlines may be nested as deep as their writer liked, so the levels wait in a list of their own
// rather than on the stack.
ErrCode ReadLevels(CPdfEditDocument* document, EditOutlineItem first, CItemArray& top,
                   const CItemArray* pages) {
  struct Level {
    EditOutlineItem item;
    CItemArray* list;
  };
  std::vector<Level> pending{{first, &top}};
  while (!pending.empty()) {
    auto [item, list] = pending.back();
    pending.pop_back();
    for (; item; item = GetRelated(document, item, OutlineRelation::kNext)) {
      OutlineItemRecord record;
      RETURN_IF_FAILED(PDFE_GetOutlineInfo(document, item, &record));
      CBookmarkItem* bookmark = list->AddNew<CBookmarkItem>();
      FromOutlineRecord(record, bookmark);
      if (pages) {
        bookmark->outline_item = item;
        RETURN_IF_FAILED(PDFE_ObjGetNumber(item, &bookmark->outline_number));
      }
      if (pages && record.dest_page < pages->size())
        bookmark->AddPage(pages->GetResolved(record.dest_page)->As<CPageNode>());
      if (const EditOutlineItem child = GetRelated(document, item, OutlineRelation::kFirstChild))
        pending.push_back({child, &bookmark->GetChildList()});
    }
  }
  return kOk;
}

ErrCode WriteBookmark(CPdfEditDocument* document, CBookmarkItem& bookmark, EditOutlineItem parent,
                      OutlinePlacement place) {
  const bool is_new = !bookmark.outline_item;
  const bool has_destination = Tool_HasOtherTarget(bookmark) || bookmark.destination.page >= 0;
  uint32_t mask = 0;
  if (is_new || bookmark.HasState(kStateModified)) mask |= kOutlineLookMask;
  if (is_new || bookmark.HasState(kStateModified | kStateExpansionChanged)) mask |= kOutlineOpen;
  if (has_destination && (is_new || bookmark.HasState(kStateDestinationChanged)))
    mask |= kOutlineDestination;

  const OutlineItemRecord record = Tool_ToOutlineRecord(bookmark, mask, document);
  if (is_new)
    return PDFE_InsertOutlineItem(document, parent, place, &bookmark.outline_item, record);
  RETURN_IF_FAILED(PDFE_MoveOutlineItem(document, bookmark.outline_item, parent, place));
  return PDFE_SetOutlineInfo(document, bookmark.outline_item, record);
}

// The kept bookmarks go to the front of the level, so whatever is left behind them was deleted,
// or moved and is fetched back by its new level. A level's rest goes once the levels below it have
// been written; they wait in a list of their own rather than on the stack.
ErrCode WriteLevels(CPdfEditDocument* document, std::vector<CBookmarkItem*> top) {
  struct Level {
    std::vector<CBookmarkItem*> bookmarks;
    EditOutlineItem parent = nullptr;
    size_t next = 0;
    EditOutlineItem previous = nullptr;
  };
  std::vector<Level> pending;
  pending.push_back({std::move(top)});
  while (!pending.empty()) {
    Level& level = pending.back();
    if (level.next < level.bookmarks.size()) {
      CBookmarkItem* bookmark = level.bookmarks[level.next++];
      if (bookmark->HasState(kStateDeleted)) continue;
      RETURN_IF_FAILED(WriteBookmark(document, *bookmark, level.parent,
                                     level.previous
                                         ? OutlinePlacement::After(level.previous)
                                         : OutlinePlacement{OutlinePlacement::Where::kFirstChild}));
      level.previous = bookmark->outline_item;
      bookmark->ResetState();
      pending.push_back({ChildrenOf(*bookmark), bookmark->outline_item});
      continue;
    }
    while (const EditOutlineItem rest =
               level.previous ? GetRelated(document, level.previous, OutlineRelation::kNext)
                              : GetRelated(document, level.parent, OutlineRelation::kFirstChild)) {
      RETURN_IF_FAILED(PDFE_DeleteOutlineItem(document, rest));
    }
    pending.pop_back();
  }
  return kOk;
}

}  // namespace

ErrCode Tool_ReadBookmarkTree(CPdfEditDocument* document, CItemArray& bookmarks,
                              const CItemArray* pages) {
  bookmarks.DeleteAll();
  EditOutlineItem first = nullptr;
  const ErrCode code = PDFE_GetOutlineRoot(document, &first);
  if (code != kErrEditNoBookmarks) RETURN_IF_FAILED(code);
  return ReadLevels(document, first, bookmarks, pages);
}

ErrCode Tool_FindOutlineItems(CPdfEditDocument* document, CItemArray& bookmarks) {
  EditOutlineItem first = nullptr;
  const ErrCode code = PDFE_GetOutlineRoot(document, &first);
  if (code != kErrEditNoBookmarks) RETURN_IF_FAILED(code);
  // Each item of the file by the number of its object. Bookmarks keep the number of the item that
  // they were read of, so a bookmark moved, renamed or deleted since is found as well as one left
  // as it was, and keeps what the list cannot hold of its item.
  std::unordered_map<uint32_t, EditOutlineItem> items;
  for (std::vector<EditOutlineItem> pending{first}; !pending.empty();) {
    EditOutlineItem item = pending.back();
    pending.pop_back();
    for (; item; item = GetRelated(document, item, OutlineRelation::kNext)) {
      uint32_t number = 0;
      RETURN_IF_FAILED(PDFE_ObjGetNumber(item, &number));
      // An item met twice is a loop of the file's outline, which reading left as well.
      if (number != 0 && !items.emplace(number, item).second) break;
      if (const EditOutlineItem child = GetRelated(document, item, OutlineRelation::kFirstChild))
        pending.push_back(child);
    }
  }
  for (std::vector pending = bookmarks.All<CBookmarkItem>(); !pending.empty();) {
    CBookmarkItem* bookmark = pending.back();
    pending.pop_back();
    const auto found = items.find(bookmark->outline_number);
    bookmark->outline_item =
        bookmark->outline_number != 0 && found != items.end() ? found->second : kNoOutlineItem;
    for (CBookmarkItem* child : ChildrenOf(*bookmark)) pending.push_back(child);
  }
  return kOk;
}

ErrCode Tool_WriteBookmarkTree(CPdfEditDocument* document, CItemArray& bookmarks) {
  return WriteLevels(document, bookmarks.All<CBookmarkItem>());
}

void Tool_ForgetOutlineItems(const CItemArray& bookmarks) {
  for (std::vector pending = bookmarks.All<CBookmarkItem>(); !pending.empty();) {
    CBookmarkItem* bookmark = pending.back();
    pending.pop_back();
    bookmark->outline_item = nullptr;
    for (CBookmarkItem* child : ChildrenOf(*bookmark)) pending.push_back(child);
  }
}

OutlineItemRecord Tool_ToOutlineRecord(const CBookmarkItem& bookmark, uint32_t mask,
                                       CPdfEditDocument* document) {
  const BookmarkDestination& destination = bookmark.destination;
  const auto channel = [&](int shift) { return static_cast<uint8_t>(bookmark.color >> shift); };
  const auto& [left, top, right, bottom] = destination.coordinates;
  return {mask,
          bookmark.title,
          bookmark.HasState(kStateExpanded),
          bookmark.style,
          {channel(0), channel(8), channel(16)},
          static_cast<OutlineDestKind>(destination.type),
          destination.flags,
          static_cast<uint32_t>(destination.page),
          left,
          top,
          right,
          bottom,
          destination.zoom,
          destination.text,
          {document, bookmark.outline_item}};
}

// An action can only be kept from an item of the file.
bool Tool_HasOtherTarget(const CBookmarkItem& bookmark) {
  return IsWebLink(bookmark) || (KeepsAction(bookmark) && bookmark.outline_item);
}
