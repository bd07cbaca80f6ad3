#pragma once

#include <map>

#include "pdf/fonts/postscript/glyph_outline.h"

// The charstring and the subroutines are decrypted.
bool Font_InterpretType1(ByteSpan code, const std::map<int, Bytes>& subroutines,
                         GlyphOutline* outline);
