#pragma once

#include "pdf/fonts/outline_font.h"

// Its subsets keep the glyph numbers and leave the unused glyphs empty.
class CTrueTypeFont final : public COutlineFont {
 public:
  ErrCode WriteProgram(CFontOutput& output, FontForm form, const FontUsage& usage, bool subset,
                       int* object_number) const override;

 private:
  ErrCode Parse(const FontLoadOptions& options) override;
  SfntGlyphs KeepGlyphs(std::vector<uint16_t> wanted) const;
  Bytes BuildCmap(const std::map<uint8_t, uint16_t>& codes) const;

  CSfntReader tables_;
  SfntGlyphs glyphs_;
};
