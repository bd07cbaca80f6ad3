#pragma once

#include <functional>
#include <optional>

#include "pdf/fonts/codes/code_range_set.h"

// A platform in the high half and its encoding in the low.
inline constexpr uint32_t kCmapMacintosh = 0x10000;
inline constexpr uint32_t kCmapWindowsSymbol = 0x30000;
inline constexpr uint32_t kCmapWindowsUnicode = 0x30001;
inline constexpr uint32_t kCmapWindowsFullUnicode = 0x3000A;

// Where a symbol font's one-byte codes lie.
inline constexpr uint16_t kCmapSymbolPage = 0xF000;

struct CmapSubtable {
  uint32_t key = 0;
  ByteSpan data;  // up to the end of the table
};

class CCmapTable {
 public:
  explicit CCmapTable(ByteSpan table);

  const std::vector<CmapSubtable>& Subtables() const { return subtables_; }
  // Null when there is none.
  const CmapSubtable* Find(uint32_t key) const;
  // Windows Unicode, or Windows symbol, or any for Windows, or the first.
  const CmapSubtable* Select() const;

 private:
  std::vector<CmapSubtable> subtables_;
};

// Reports each code of a subtable of format 0, 4, 6 or 12 whose glyph is neither 0 nor beyond the
// count, in ascending order. False for another format and for a subtable that is cut off.
bool Font_WalkCmap(const CmapSubtable& subtable, size_t glyph_count,
                   const std::function<void(char32_t code, uint16_t glyph)>& report);
// The same as a table of 65536 glyphs, kFontNoValue where there is none.
std::vector<uint16_t> Font_CmapToGlyphMap(const CmapSubtable& subtable, size_t glyph_count);

// A table with one subtable of format 4; nothing when the map is too large for that.
std::optional<Bytes> Font_BuildCmap(uint32_t key, const CCodeRangeSet& map);
