#include "pdf/fonts/postscript/postscript_reader.h"

#include <algorithm>

#include "pdf/fonts/codes/encodings.h"

std::optional<GlyphOutline> CPostScriptReader::GetOutline(uint16_t glyph) const {
  GlyphOutline outline;
  if (glyph >= face_.glyph_names.size() || !Interpret(glyph, &outline)) return std::nullopt;
  if (!outline.composition) return outline;

  GlyphOutline base;
  GlyphOutline accent;
  if (!InterpretStandardCode(outline.composition->base, &base) ||
      !InterpretStandardCode(outline.composition->accent, &accent)) {
    return std::nullopt;
  }
  base.width = outline.width;
  base.AppendPath(accent, outline.composition->accent_offset);
  return base;
}

bool CPostScriptReader::InterpretStandardCode(uint8_t code, GlyphOutline* outline) const {
  const auto& names = face_.glyph_names;
  const auto found =
      std::ranges::find(names, Font_EncodingGlyphName(FontEncoding::kStandard, code));
  return found != names.end() && Interpret(static_cast<uint16_t>(found - names.begin()), outline);
}
