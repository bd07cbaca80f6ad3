#pragma once

#include "base/types.h"

struct StandardGlyph {
  const char* name;
  int16_t code;  // in the font's own encoding, or -1
  uint16_t character;
};

// One of the 14 fonts that every PDF reader has.
struct StandardFont {
  std::string_view name;
  uint32_t flags;
  int ascender;
  int descender;
  std::span<const StandardGlyph> glyphs;  // sorted by name
  std::span<const uint16_t> widths;       // of those glyphs

  // The index of the glyph, or -1.
  ptrdiff_t FindGlyph(std::string_view glyph_name) const;
  int AverageWidth() const;
};

// By its exact name, or null.
const StandardFont* Font_FindStandardFont(std::string_view name);
