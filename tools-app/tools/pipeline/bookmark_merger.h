#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "tools-app/model/items/document_item.h"

class CPageNode;

// Gives documents made of the pages of others the bookmarks of those pages, below their
// ancestors. A bookmark that leads to no page (a heading, a web link, another action) goes where
// its children go; without children that lead to pages, it goes with the nearest page bookmark
// before it among its siblings and their children, else with the nearest one after it there,
// else with its parent, and when there is none of these, to the first target that holds a page of
// its source. Each source is indexed once, so a target costs what it gets.
class CBookmarkMerger {
 public:
  // The targets in their order.
  explicit CBookmarkMerger(const std::vector<CDocumentItem*>& targets);
  ~CBookmarkMerger();

  ErrCode Merge(CDocumentItem& target);

 private:
  class CSourceIndex;
  struct Part;

  CSourceIndex* IndexOf(CDocumentItem* source);
  void NotePage(const CPageNode& page, uint32_t position, std::vector<Part>* parts,
                bool is_first_of_source);

  std::unordered_map<const CDocumentItem*, std::unique_ptr<CSourceIndex>> indexes_;
  // Of each source, the first target that holds a page of it.
  std::unordered_map<const CDocumentItem*, const CDocumentItem*> first_targets_;
};
