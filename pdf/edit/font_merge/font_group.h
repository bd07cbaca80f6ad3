#pragma once

#include <set>

#include "pdf/edit/font_merge/true_type_program.h"
#include "pdf/fonts/codes/code_tree.h"
#include "pdf/objects/content/font_reader.h"
#include "pdf/objects/model/dictionary.h"

// Fonts that can be replaced by one, with what that one will hold.
class CFontGroup {
 public:
  // A group of one font. `program` is null for a font that is not embedded.
  static std::optional<CFontGroup> Of(CPdfIndirectObject* font, const CPdfFontReader& reader,
                                      const CTrueTypeProgram* program);

  // Takes in a group of one font; false, with nothing changed, when the two disagree.
  bool Merge(const CFontGroup& other);

  const std::vector<CPdfIndirectObject*>& Fonts() const { return fonts_; }
  const std::set<CPdfIndirectObject*>& FontFiles() const { return font_files_; }
  // These make new objects of the fonts' document.
  ErrCode WriteProgram(CPdfIndirectObject** file) const;
  ErrCode WriteFont(CPdfIndirectObject* file, CPdfIndirectObject** font) const;

 private:
  struct Dictionaries {
    CPdfDictionary font;
    std::optional<CPdfDictionary> descendant;
    CPdfDictionary descriptor;

    bool Merge(const Dictionaries& other);
  };

  ErrCode WriteToUnicode(CPdfIndirectObject** map) const;

  std::vector<CPdfIndirectObject*> fonts_;
  Dictionaries dictionaries_;
  std::vector<CPdfIndirectObject*> to_unicode_streams_;
  CCodeTree to_unicode_;
  std::set<CPdfIndirectObject*> font_files_;
  std::optional<CTrueTypeProgram> program_;
};
