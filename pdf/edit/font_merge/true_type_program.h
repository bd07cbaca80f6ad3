#pragma once

#include <memory>

#include "pdf/fonts/codes/code_range_set.h"
#include "pdf/fonts/sfnt/glyph_table.h"

// An embedded TrueType program, or the union of several subsets that keep the glyph numbers of
// one font.
class CTrueTypeProgram {
 public:
  // A program that simple fonts use must have a character map that can be read. False for any
  // fault, and for a program without hinting tables.
  bool Parse(Bytes file, bool used_by_simple_font);
  bool HasUnicodeMap() const;

  // False, with nothing changed, when the two disagree.
  bool Merge(const CTrueTypeProgram& other);
  Bytes Write() const;

 private:
  struct Source {
    Bytes file;
    CSfntReader tables;
  };

  bool HasOutlines(uint16_t glyph) const {
    return glyph < glyphs_.size() && !glyphs_[glyph].data.empty();
  }
  bool AgreesWith(const CTrueTypeProgram& other) const;
  std::optional<CCodeRangeSet> MergeCodeMaps(const CTrueTypeProgram& other) const;
  void WriteExtremes(CSfntWriter* writer) const;

  std::vector<std::shared_ptr<const Source>> sources_;  // the glyphs' bytes lie in these
  SfntGlyphs glyphs_;
  std::optional<uint32_t> cmap_key_;  // empty when no simple font uses the program
  CCodeRangeSet code_map_;
};
