#pragma once

#include <unordered_map>
#include <vector>

#include "pdf/objects/model/document.h"

// Turns any destination into an explicit one: an array that starts with a reference to a page.
class CPdfDestResolver {
 public:
  // The page list must not change while the resolver lives.
  CPdfDestResolver(CPdfDocument* document, const std::vector<CPdfIndirectObject*>* pages)
      : document_(document), pages_(pages) {}

  // Takes an array, a name, a string, or a dictionary with D. Empty when that leads nowhere.
  std::optional<CPdfArray> Resolve(const CPdfObject& destination);
  // Empty for an object that is no page of the document.
  std::optional<uint32_t> GetPageIndex(CPdfIndirectObject* page);
  bool HasNames() { return !Names().empty(); }
  // What the document's names of destinations stand for.
  std::vector<const CPdfObject*> NamedValues();

 private:
  // Copies, because the tables may be edited while the resolver lives.
  using NameTable = std::map<std::string, CPdfObject, std::less<>>;

  const NameTable& Names();

  CPdfDocument* document_;
  const std::vector<CPdfIndirectObject*>* pages_;
  std::optional<NameTable> names_;
  std::unordered_map<CPdfIndirectObject*, uint32_t> page_indexes_;
};
