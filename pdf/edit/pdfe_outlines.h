#pragma once

#include "pdf/edit/pdfe.h"

// The bookmarks of a document. An item stays valid until the document is released or saved over
// its own source.

class CPdfIndirectObject;
using EditOutlineItem = CPdfIndirectObject*;

enum class OutlineRelation {
  kFirstChild = 0,
  kNext = 1,
  kParent = 2,
  kPrevious = 3,
  kFirstTopLevel = 4,
  kLastChild = 6
};

enum class OutlineDestKind {
  kPage,
  kXyz,
  kFit,
  kFitH,
  kFitV,
  kFitR,
  kFitB,
  kFitBH,
  kFitBV,
  kTopOnly
};

enum OutlineMask : uint32_t {
  kOutlineTitle = 0x2,
  kOutlineOpen = 0x4,
  kOutlineTag = 0x8,
  kOutlineStyle = 0x10,
  kOutlineColor = 0x20,
  kOutlineDestination = 0x40,
  kOutlineEverything = 0x7E,
};

enum OutlineDestFlags : uint32_t {
  kOutlineDestUri = 0x1,
  kOutlineLeftUnset = 0x2,
  kOutlineTopUnset = 0x4,
  kOutlineRightUnset = 0x8,
  kOutlineBottomUnset = 0x10,
  kOutlineZoomUnset = 0x20,
  kOutlineDestAction = 0x40,  // another action, which is kept as it stands
  // A destination with an action beside it, which the format forbids but files hold. Readers
  // follow the destination; the action is kept as it stands.
  kOutlineDestBesideAction = 0x80,
};

// An item whose action another item takes: of the same document, or of another open one.
struct OutlineActionSource {
  CPdfEditDocument* document = nullptr;
  EditOutlineItem item = nullptr;
};

struct OutlineItemRecord {
  static constexpr uint32_t kNoPage = 0xFFFFFFFF;

  uint32_t mask = kOutlineEverything;  // the parts to read or write
  WString title;
  bool open = false;
  uint32_t style = 0;              // 1 italic, 2 bold
  std::array<uint8_t, 3> color{};  // red, green, blue
  // Reading leaves these as they are for an action that is neither a jump nor a URI.
  OutlineDestKind dest_kind = OutlineDestKind::kPage;
  uint32_t dest_flags = 0;
  uint32_t dest_page = kNoPage;
  double left = 0, top = 0, right = 0, bottom = 0, zoom = 0;
  WString uri;                 // with kOutlineDestAction, the kind of the action
  OutlineActionSource action;  // with kOutlineDestAction or kOutlineDestBesideAction; reading
                               // names the item itself
  uint64_t tag = 0;            // the caller's own; never saved
};

struct OutlinePlacement {
  enum class Where {
    kAfterSibling,  // the parent is ignored
    kAdoptAll = 4,  // as the only top-level item, above all others
    kFirstChild = 5,
    kLastChild = 6,
  };

  static OutlinePlacement After(EditOutlineItem item) { return {Where::kAfterSibling, item}; }

  Where where = Where::kLastChild;
  EditOutlineItem sibling = nullptr;
};

// The first top-level item, or kErrEditNoBookmarks.
ErrCode PDFE_GetOutlineRoot(CPdfEditDocument* document, EditOutlineItem* item);
// kErrEditNoSuchBookmark, and null, when there is none. The tree never has loops.
ErrCode PDFE_GetOutlineItem(CPdfEditDocument* document, EditOutlineItem item,
                            OutlineRelation relation, EditOutlineItem* related);
ErrCode PDFE_GetOutlineInfo(CPdfEditDocument* document, EditOutlineItem item,
                            OutlineItemRecord* record);
ErrCode PDFE_SetOutlineInfo(CPdfEditDocument* document, EditOutlineItem item,
                            const OutlineItemRecord& record);

// A null parent is the top level.
ErrCode PDFE_InsertOutlineItem(CPdfEditDocument* document, EditOutlineItem parent,
                               OutlinePlacement placement, EditOutlineItem* item,
                               const OutlineItemRecord& record);
ErrCode PDFE_MoveOutlineItem(CPdfEditDocument* document, EditOutlineItem item,
                             EditOutlineItem parent, OutlinePlacement placement);
// With its children. Any of them may be moved back into the tree.
ErrCode PDFE_DeleteOutlineItem(CPdfEditDocument* document, EditOutlineItem item);
