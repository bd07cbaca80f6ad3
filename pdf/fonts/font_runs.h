#pragma once

#include "pdf/fonts/font_program.h"

// One character or glyph as it is written.
struct FontCode {
  FontForm form;
  uint16_t code;
  int width;  // thousandths of an em
  char32_t character;
  // The font lacks the character: the code is its missing glyph, or "?" in a font of one form.
  bool missing = false;
  // Which font of a chain draws the code: 0 for the font asked for, n for its n-th linked font.
  uint8_t link = 0;

  bool IsSpace() const { return character == ' '; }
};

// The one-byte form is preferred. Control characters that the font lacks become spaces.
FontCode Font_EncodeCharacter(const CFontProgram& program, char32_t character);
FontCode Font_EncodeGlyph(const CFontProgram& program, uint16_t glyph);

// `text` is UTF-16 or, with `by_glyph`, glyph indices. Spaces between two-byte codes take that
// form too, so that the font does not change at every word.
std::vector<FontCode> Font_EncodeText(const CFontProgram& program, WStringView text, bool by_glyph);
// The stretches of one form and one font.
std::vector<std::span<const FontCode>> Font_SplitRuns(std::span<const FontCode> codes);
