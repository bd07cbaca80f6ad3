#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/crypto/md5.h"
#include "pdf/writer/pdfw.h"
#include "tools-app/model/items/file_node.h"
#include "tools-app/model/items/item_array.h"
#include "tools-app/model/items/path_info.h"
#include "tools-app/model/records/document_options.h"
#include "tools-app/model/records/page_range_list.h"

class CPdfEditDocument;

// A document's pages (or links to pages of others), with the user's selection among them.
class CPageList final : public CItemArray, public CPageRangeList {
 public:
  uint32_t GetPageCount() const override {
    return empty() ? stored_page_count : static_cast<uint32_t>(size());
  }

  // Counts while there are no page nodes.
  uint32_t stored_page_count = 0;
};

enum DocumentProbeFlags : uint32_t {
  kProbeRead = 0x1,
  kProbeNeedsPassword = 0x2,
  kProbeFailed = 0x4,
};

// Asks for the password of a file. `refused`: the password in `password` was tried and not
// accepted, even an empty one. False gives up.
using DocumentPasswordCallback =
    std::function<bool(WStringView path, bool refused, WString* password)>;

// A source or a target PDF document. Its children are the eight slots, from kPageSlot on.
class CDocumentItem final : public CFileNode {
 public:
  static constexpr ItemKind kKind = ItemKind::kDocument;

  // A target has no path until it is saved.
  explicit CDocumentItem(WStringView file = {}, bool query = false);
  ~CDocumentItem() override;

  CPathInfo* GetPathInfo() override { return &path; }
  // Closes the engines' documents, empties the slots and deletes a temporary file.
  void Clear() override;
  CItemArray& GetSlot(ItemKind slot);

  // Reads the page count and `options_as_read` from the file, once unless forced. Without a
  // callback no password is asked for. Returns whether the file opened.
  bool QueryDocumentInfo(const DocumentPasswordCallback& ask_password, bool force);

  CPathInfo path;
  CDocumentOptions options;  // what the document is written with
  // Shared by the copies of the item, never changed in place; empty in a target, of which there can
  // be thousands, where a copy held inline would cost as much as its own options.
  std::shared_ptr<const CDocumentOptions> options_as_read;
  uint32_t probe_flags = 0;
  uint32_t parts_read = 0;  // DocumentParts
  // Of a source read from its file: keeps what the source gate was handed of it from one run of
  // the window to the next, for as long as the source is in the list.
  std::shared_ptr<CSourceFile::Hold> source_hold;
  // Of a source on which the user's edits rest: a digest of the whole file as it was read, which
  // tells whether a file whose time of change alone moved holds what was read.
  std::optional<Md5Digest> content_read;
  // Shown plus one for a target without a name.
  int32_t number = 0;
  // Of a source: the owner password, once it was given for a right that the source withholds. It
  // serves the run only.
  WString owner_password;
  // Of a source: the names of its signed fields, as read.
  std::vector<WString> signed_fields;
  // Of a target: the other file whose data made the latest step fail, to be named in its place.
  WString failed_file;
  // Of a target: what needed the right that a source withholds, where the refusal does not say.
  WString failed_job;
  // Of a target: the characters of its text, page numbers and marks that no font has, in the
  // order first met, to be named once it is written.
  std::u32string unshown_characters;

  // Assign the engine's own smart pointer.
  std::shared_ptr<CPdfEditDocument> edit_document;
  // Of a source read by a run of the command line and not yet written: what the engine read of it,
  // with its file let go of, taken up again where the file is unchanged.
  std::shared_ptr<CPdfEditDocument> let_go_document;
  PdfwDocumentPtr writer_document;

 private:
  void OnClear() override;
};

CPageList& Tool_GetPageList(CDocumentItem& document);
inline CItemArray& Tool_GetBookmarkList(CDocumentItem& document) {
  return document.GetSlot(ItemKind::kBookmarkSlot);
}
inline CItemArray& Tool_GetTextItemList(CDocumentItem& document) {
  return document.GetSlot(ItemKind::kTextSlot);
}
inline CItemArray& Tool_GetFontList(CDocumentItem& document) {
  return document.GetSlot(ItemKind::kFontSlot);
}
inline CItemArray& Tool_GetDrawingList(CDocumentItem& document) {
  return document.GetSlot(ItemKind::kDrawingSlot);
}
