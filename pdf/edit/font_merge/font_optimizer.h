#pragma once

#include <unordered_map>
#include <unordered_set>

#include "base/progress.h"
#include "pdf/edit/font_merge/font_group.h"

// Replaces, on the given pages, TrueType fonts that are subsets of one font by their union. The old
// objects are not changed, so whatever else uses them stays valid.
class CFontOptimizer {
 public:
  ErrCode Run(std::span<CPdfIndirectObject* const> pages, CProgress* progress);
  // The programs that compressing them again found ending early: each is kept as the file holds it.
  const std::unordered_set<const CPdfIndirectObject*>& Cut() const { return cut_; }

 private:
  struct Font {
    CPdfIndirectObject* object;
    CPdfFontReader reader;
  };

  void AddFont(const CPdfObject& entry);
  void MergeAll();
  void MergeNamesakes(const std::vector<Font>& fonts);
  std::optional<CFontGroup> MakeGroup(const Font& font) const;
  void WriteGroup(const CFontGroup& group);

  // Only fonts of one kind and name, all embedded or none, can be merged.
  std::map<std::tuple<PdfFontKind, bool, WString>, std::vector<Font>> namesakes_;
  std::set<CPdfIndirectObject*> files_of_simple_fonts_;
  // The two forms of a font share its program, and so do their replacements.
  std::map<std::set<CPdfIndirectObject*>, CPdfIndirectObject*> merged_files_;
  // Null for a font that stays.
  std::unordered_map<CPdfIndirectObject*, CPdfIndirectObject*> replacements_;
  std::unordered_set<const CPdfIndirectObject*> cut_;
};
