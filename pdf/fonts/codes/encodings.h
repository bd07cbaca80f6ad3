#pragma once

#include <array>

#include "base/types.h"

enum class FontEncoding {
  kNone = -1,
  kStandard = 0,
  kMacRoman = 1,
  kWinAnsi = 2,
  kPdfDoc = 3,
  kMacExpert = 4,
  kSymbol = 5,
};

// "WinAnsiEncoding" and so on; empty for kNone.
std::string_view Font_EncodingName(FontEncoding encoding);
FontEncoding Font_EncodingFromName(std::string_view name);
// Empty, and 0, for an undefined code.
std::string_view Font_EncodingGlyphName(FontEncoding encoding, uint8_t code);
WChar Font_EncodingCharacter(FontEncoding encoding, uint8_t code);

// Re-indexes a table of 65536 glyphs from the codes of a cmap subtable to Unicode. The key is the
// platform in the high half and the encoding in the low; any but the Macintosh, Big5 and Wansung
// keys changes nothing.
void Font_MapCodePage(std::span<uint16_t> map, uint32_t key);
