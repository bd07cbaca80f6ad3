#pragma once

#include "pdf/fonts/postscript/glyph_outline.h"

// What the charstrings of one font dictionary depend on.
struct Type2Context {
  std::vector<ByteSpan> subroutines;
  double default_width = 0;
  double nominal_width = 0;
};

bool Font_InterpretType2(ByteSpan code, const Type2Context& context,
                         std::span<const ByteSpan> global_subroutines, GlyphOutline* outline);
