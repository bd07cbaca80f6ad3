#pragma once

#include "tools-app/model/items/item_node.h"
#include "tools-app/model/items/path_info.h"

// An entry of a file list. Its one child, once a tool has asked for it, is the document or the
// image that the file holds.
class CMappedFileNode final : public CItemNode {
 public:
  static constexpr ItemKind kKind = ItemKind::kFileEntry;

  CMappedFileNode(WStringView file, bool query) : CItemNode(kKind) { path.SetPath(file, query); }

  CPathInfo* GetPathInfo() override { return &path; }

  CPathInfo path;
};
