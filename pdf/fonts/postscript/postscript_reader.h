#pragma once

#include <array>
#include <map>

#include "pdf/fonts/postscript/cff_dictionary.h"
#include "pdf/fonts/postscript/glyph_outline.h"

// What a Type 1 or CFF font says about itself, in font units.
struct PostScriptFace {
  std::string name;
  std::string family;
  std::string weight;
  std::vector<double> matrix = {0.001, 0, 0, 0.001, 0, 0};
  std::vector<double> box = {0, 0, 0, 0};
  double italic_angle = 0;
  double underline_position = 0;
  double underline_thickness = 0;
  bool fixed_pitch = false;
  CffDictionary hints;  // the Private entries, as CFF stores them
  // By glyph, of which the first is .notdef; the glyphs of a CID-keyed font have empty names.
  std::vector<std::string> glyph_names;
  std::map<uint8_t, uint16_t> own_encoding;  // empty for a predefined one
};

// The outlines of a Type 1 or CFF font.
class CPostScriptReader {
 public:
  virtual ~CPostScriptReader() = default;

  // The file must outlive the reader.
  virtual bool Open(ByteSpan file) = 0;
  const PostScriptFace& Face() const { return face_; }
  // With the parts of an accented glyph drawn in; nothing for a damaged glyph.
  std::optional<GlyphOutline> GetOutline(uint16_t glyph) const;

 protected:
  virtual bool Interpret(uint16_t glyph, GlyphOutline* outline) const = 0;

  PostScriptFace face_;

 private:
  bool InterpretStandardCode(uint8_t code, GlyphOutline* outline) const;
};
