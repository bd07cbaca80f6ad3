#include "pdf/fonts/codes/standard_fonts.h"

#include <algorithm>
#include <numeric>

#include "pdf/fonts/font_flags.h"

namespace {

#include "pdf/fonts/codes/tables/standard_fonts.inc"

constexpr uint32_t kSerifItalic = kFontFlagSerif | kFontFlagItalic;

constexpr StandardFont kFonts[] = {
    {"Times-Roman", kFontFlagSerif, 683, -217, kTextGlyphs, kTimesRomanWidths},
    {"Times-Bold", kFontFlagSerif, 683, -217, kTextGlyphs, kTimesBoldWidths},
    {"Times-Italic", kSerifItalic, 683, -217, kTextGlyphs, kTimesItalicWidths},
    {"Times-BoldItalic", kSerifItalic, 683, -217, kTextGlyphs, kTimesBoldItalicWidths},
    {"Helvetica", 0, 718, -207, kTextGlyphs, kHelveticaWidths},
    {"Helvetica-Bold", 0, 718, -207, kTextGlyphs, kHelveticaBoldWidths},
    {"Helvetica-Oblique", kFontFlagItalic, 718, -207, kTextGlyphs, kHelveticaWidths},
    {"Helvetica-BoldOblique", kFontFlagItalic, 718, -207, kTextGlyphs, kHelveticaBoldWidths},
    {"Courier", 0, 629, -157, kTextGlyphs, kCourierWidths},
    {"Courier-Bold", 0, 629, -157, kTextGlyphs, kCourierWidths},
    {"Courier-Oblique", kFontFlagItalic, 629, -157, kTextGlyphs, kCourierWidths},
    {"Courier-BoldOblique", kFontFlagItalic, 629, -157, kTextGlyphs, kCourierWidths},
    // These two publish no ascender and descender; the values are those of their boxes.
    {"Symbol", kFontFlagSymbolic, 1010, -293, kSymbolGlyphs, kSymbolWidths},
    {"ZapfDingbats", kFontFlagSymbolic, 820, -143, kDingbatsGlyphs, kDingbatsWidths},
};

}  // namespace

ptrdiff_t StandardFont::FindGlyph(std::string_view glyph_name) const {
  const auto found = std::ranges::lower_bound(
      glyphs, glyph_name, {},
      [](const StandardGlyph& glyph) { return std::string_view(glyph.name); });
  return found != glyphs.end() && found->name == glyph_name ? found - glyphs.begin() : -1;
}

int StandardFont::AverageWidth() const {
  const int count = static_cast<int>(widths.size());
  return std::accumulate(widths.begin(), widths.end(), count / 2) / count;
}

const StandardFont* Font_FindStandardFont(std::string_view name) {
  const auto found = std::ranges::find(kFonts, name, &StandardFont::name);
  return found == std::end(kFonts) ? nullptr : found;
}
