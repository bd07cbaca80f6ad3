#pragma once

#include "pdf/edit/pdfe_outlines.h"
#include "tools-app/model/items/bookmark_item.h"
#include "tools-app/model/items/document_item.h"

// Between a document's outline and bookmark items, at any depth.
// The parts of an outline item that show.
inline constexpr uint32_t kOutlineLookMask = kOutlineTitle | kOutlineStyle | kOutlineColor;

// Replaces the list. With `pages`, the bookmarks are bound to those nodes and to their items.
ErrCode Tool_ReadBookmarkTree(CPdfEditDocument* document, CItemArray& bookmarks,
                              const CItemArray* pages = nullptr);
// Makes the outline equal to the list. An item that was not edited keeps what the list cannot hold.
ErrCode Tool_WriteBookmarkTree(CPdfEditDocument* document, CItemArray& bookmarks);
// Gives the bookmarks read of a file the items of its outline once more, as the file is opened
// again, edited since or not. A bookmark whose item the file no longer has is written as new.
ErrCode Tool_FindOutlineItems(CPdfEditDocument* document, CItemArray& bookmarks);
// When the engine's document goes away.
void Tool_ForgetOutlineItems(const CItemArray& bookmarks);

// `document` holds the bookmark's outline item.
OutlineItemRecord Tool_ToOutlineRecord(const CBookmarkItem& bookmark, uint32_t mask,
                                       CPdfEditDocument* document);
// Leads to no page, and yet to somewhere: a web address, or an action that only its file holds.
bool Tool_HasOtherTarget(const CBookmarkItem& bookmark);
