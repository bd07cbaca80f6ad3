#pragma once

#include "pdf/fonts/postscript/postscript_reader.h"

// A Type 1 font, with the segment headers of a PFB file or without.
class CType1Reader final : public CPostScriptReader {
 public:
  bool Open(ByteSpan file) override;

 private:
  bool Interpret(uint16_t glyph, GlyphOutline* outline) const override;

  void ReadFace(std::string_view text);
  void ReadEncoding(std::string_view text);
  void ReadHints(std::string_view text);
  void ReadCharstrings(std::string_view text);
  void AddGlyph(std::string_view name, Bytes code);

  std::vector<Bytes> charstrings_;
  std::map<int, Bytes> subroutines_;
  std::map<std::string, uint16_t, std::less<>> glyph_of_name_;
};
