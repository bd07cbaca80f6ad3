#pragma once

#include <map>
#include <optional>

#include "pdf/fonts/font_errors.h"
#include "pdf/fonts/font_output.h"

// Embedded as FontFile2, or (Type 1 and CFF) as FontFile3.
enum class FontKind { kTrueType = 1, kType1 = 2 };

// A font is written as a simple font, as a Type 0 font with Identity-H, or as both. Two-byte codes
// are CIDs; TrueType fonts get no CIDToGIDMap but Identity, so theirs are glyph numbers.
enum class FontForm { kOneByte = 1, kTwoByte = 2 };

struct FontInfo {
  FontKind kind = FontKind::kTrueType;
  // The PostScript name, unescaped. Programs of one kind and name are the same font.
  std::string name;
  int weight = 400;
  bool has_two_byte_form = true;
  // The Encoding of the one-byte form, such as "WinAnsiEncoding". Empty for a font with a built-in
  // encoding, which is always embedded.
  std::string_view encoding;
  // The descriptor's Flags.
  uint32_t flags = 0;
  // Tenths of a degree.
  int italic_angle = 0;

  // Thousandths of an em. Ascent and descent (negative) span a line as Windows draws it.
  int left = 0;
  int bottom = 0;
  int right = 0;
  int top = 0;
  int ascent = 0;
  int descent = 0;
  int internal_leading = 0;
  int leading = 0;
  int cap_height = 0;
  int x_height = 0;
  int stem_v = 0;
  int stem_h = 0;
  int missing_width = 0;
  int max_width = 0;
  int average_width = 0;

  // Font units.
  int units_per_em = 1000;
  int underline_position = 0;
  int underline_thickness = 0;
  int strike_out_position = 0;
  int strike_out_size = 0;
};

// The codes that were drawn, each with the character that it stood for (0 when unknown).
using FontCodes = std::map<uint16_t, char32_t>;

struct FontUsage {
  FontCodes one_byte;
  FontCodes two_byte;
};

// A loaded font file. It keeps nothing about a document, so one program may serve many. The
// look-ups run for every character that is measured or drawn.
class CFontProgram {
 public:
  virtual ~CFontProgram() = default;

  virtual const FontInfo& Info() const = 0;

  // Nothing when the one-byte form lacks the character or the font has no glyph for it.
  virtual std::optional<uint8_t> OneByteCode(char32_t character) const = 0;
  // 0, the missing glyph, when the font lacks the character.
  virtual uint16_t CidOfCharacter(char32_t character) const = 0;
  // These two take the glyph indices that GDI uses for the font.
  virtual uint16_t CidOfGlyph(uint16_t glyph) const = 0;
  virtual char32_t CharacterOfGlyph(uint16_t glyph) const = 0;
  // Thousandths of an em.
  virtual int CodeWidth(FontForm form, uint16_t code) const = 0;

  // Writes the font file for `form`, with the used glyphs or, without `subset`, with all. A
  // TrueType file serves both forms and is asked for once: it holds the glyphs of both, and a cmap
  // by which a reader finds the one-byte codes.
  virtual ErrCode WriteProgram(CFontOutput& output, FontForm form, const FontUsage& usage,
                               bool subset, int* object_number) const = 0;
};
