#pragma once

#include <functional>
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
// its source. Each source is indexed once, so a target costs what it gets. What a target takes of
// a source is written as soon as its pages are in, so that its file can be let go of.
class CBookmarkMerger {
 public:
  // The targets in their order.
  explicit CBookmarkMerger(const std::vector<CDocumentItem*>& targets);
  ~CBookmarkMerger();

  // Notes what each source gives the target, before its pages are taken.
  void Plan(CDocumentItem& target);
  // Once the target holds all the pages that it takes of `source`: writes, in their order, the
  // parts of the sources whose pages are all in, each while its source is open, and hands each
  // source that it no longer needs to `done`, this one at once where it gives the target nothing.
  ErrCode Take(CDocumentItem& target, CDocumentItem& source,
               const std::function<void(CDocumentItem&)>& done);

 private:
  class CSourceIndex;
  struct Part;
  struct TargetPlan;

  CSourceIndex* IndexOf(CDocumentItem* source);
  void NotePage(const CPageNode& page, uint32_t position, std::vector<Part>* parts,
                bool is_first_of_source);

  std::unordered_map<const CDocumentItem*, std::unique_ptr<CSourceIndex>> indexes_;
  std::unique_ptr<TargetPlan> plan_;
  // Of each source, the first target that holds a page of it.
  std::unordered_map<const CDocumentItem*, const CDocumentItem*> first_targets_;
};
