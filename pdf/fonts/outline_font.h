#pragma once

#include <array>
#include <memory>

#include "pdf/fonts/font_program.h"
#include "pdf/fonts/sfnt/glyph_table.h"

struct PfmMetricsRecord;

struct FontLoadOptions {
  const PfmMetricsRecord* metrics = nullptr;  // of a Type 1 font
  uint32_t collection_index = 0;
  // The face is an italic one, whatever its outlines say.
  bool italic = false;
};

// From a TrueType, OpenType, CFF or Type 1 file.
ErrCode Font_LoadProgram(Bytes file, const FontLoadOptions& options,
                         std::shared_ptr<const CFontProgram>* program);

// What all kinds of font file share: characters, widths and metrics. CIDs are glyph numbers.
class COutlineFont : public CFontProgram {
 public:
  ErrCode Load(Bytes file, const FontLoadOptions& options);

  const FontInfo& Info() const final { return info_; }
  std::optional<uint8_t> OneByteCode(char32_t character) const final;
  uint16_t CidOfCharacter(char32_t character) const final;
  uint16_t CidOfGlyph(uint16_t glyph) const final { return glyph < widths_.size() ? glyph : 0; }
  char32_t CharacterOfGlyph(uint16_t glyph) const final;
  int CodeWidth(FontForm form, uint16_t code) const final;

 protected:
  // Fills in the information, the widths and the characters.
  virtual ErrCode Parse(const FontLoadOptions& options) = 0;

  // All of that from the tables that TrueType and OpenType have in common.
  ErrCode ReadSfnt(const CSfntReader& font, SfntGlyphs* glyphs);
  // The first glyph of a character holds.
  void AddCharacter(char32_t character, uint16_t glyph);
  int ToThousandths(double font_units) const;
  // The one-byte codes in use or, without `subset`, all that have a glyph.
  std::map<uint8_t, uint16_t> GlyphsOfCodes(const FontUsage& usage, bool subset) const;
  // The glyphs of the two-byte form likewise, with glyph 0, in ascending order.
  std::vector<uint16_t> GlyphsOfCids(const FontUsage& usage, bool subset) const;

  Bytes file_;
  FontInfo info_;
  std::vector<int> widths_;
  // A symbol font's one-byte codes are the characters from U+F000 on; all others use WinAnsi.
  bool is_symbol_ = false;

 private:
  void ReadSfntCharacters(ByteSpan cmap);
  void ReadSfntMetrics(const CSfntReader& font);
  void ReadSfntStyle(const CSfntReader& font);
  void BuildCodeMap();
  void CompleteInfo();
  void MarkAsItalic();

  std::vector<uint16_t> plane_glyphs_;  // by character, up to U+FFFF
  std::map<char32_t, uint16_t> supplementary_glyphs_;
  std::vector<char32_t> characters_;  // by glyph
  std::array<uint16_t, 256> code_glyphs_{};
  std::map<char32_t, uint8_t> high_codes_;  // of the characters above U+00FF
};
