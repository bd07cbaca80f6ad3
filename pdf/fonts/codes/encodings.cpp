#include "pdf/fonts/codes/encodings.h"

#include <algorithm>

#include "base/text/unicode.h"
#include "pdf/fonts/codes/code_range_set.h"
#include "pdf/fonts/codes/code_tree.h"
#include "pdf/fonts/codes/glyph_names.h"
#include "pdf/fonts/sfnt/cmap_table.h"

namespace {

using NameTable = const char* const[256];
#include "pdf/fonts/codes/tables/encodings.inc"

struct NamedEncoding {
  std::string_view name;
  const char* const* glyph_names;
};

// By FontEncoding.
constexpr NamedEncoding kEncodings[] = {
    {"StandardEncoding", kStandardNames},   {"MacRomanEncoding", kMacRomanNames},
    {"WinAnsiEncoding", kWinAnsiNames},     {"PDFDocEncoding", kPdfDocNames},
    {"MacExpertEncoding", kMacExpertNames}, {"SymbolicEncoding", kSymbolNames},
};

constexpr uint32_t kBig5Key = 0x30004;
constexpr uint32_t kWansungKey = 0x30005;
constexpr uint32_t kBig5CodePage = 950;
constexpr uint32_t kWansungCodePage = 949;

// 0 when the code has none.
WChar CharacterOf(uint32_t code, uint32_t key) {
  if (key == kCmapMacintosh) {
    return code > 0xFF ? 0 : Font_EncodingCharacter(FontEncoding::kMacRoman, code);
  }
  const WString text = Str_AnsiToWide(Font_MakeCode(code, code > 0xFF ? 2 : 1),
                                      key == kBig5Key ? kBig5CodePage : kWansungCodePage);
  return text.size() == 1 ? text[0] : 0;
}

}  // namespace

std::string_view Font_EncodingName(FontEncoding encoding) {
  return encoding == FontEncoding::kNone ? "" : kEncodings[static_cast<int>(encoding)].name;
}

FontEncoding Font_EncodingFromName(std::string_view name) {
  const auto found = std::ranges::find(kEncodings, name, &NamedEncoding::name);
  return found == std::end(kEncodings) ? FontEncoding::kNone
                                       : static_cast<FontEncoding>(found - kEncodings);
}

std::string_view Font_EncodingGlyphName(FontEncoding encoding, uint8_t code) {
  if (encoding == FontEncoding::kNone) return {};
  return kEncodings[static_cast<int>(encoding)].glyph_names[code];
}

WChar Font_EncodingCharacter(FontEncoding encoding, uint8_t code) {
  static const auto kCharacters = [] {
    std::array<std::array<WChar, 256>, std::size(kEncodings)> tables{};
    for (size_t i = 0; i < tables.size(); ++i) {
      for (size_t k = 0; k < tables[i].size(); ++k) {
        tables[i][k] = Font_GlyphNameToCode(kEncodings[i].glyph_names[k]).value_or(0);
      }
    }
    return tables;
  }();
  return encoding == FontEncoding::kNone ? 0 : kCharacters[static_cast<int>(encoding)][code];
}

void Font_MapCodePage(std::span<uint16_t> map, uint32_t key) {
  if (key != kCmapMacintosh && key != kBig5Key && key != kWansungKey) return;
  const std::vector<uint16_t> by_code(map.begin(), map.end());
  std::ranges::fill(map, kFontNoValue);
  for (uint32_t code = 0; code < by_code.size(); ++code) {
    if (by_code[code] == kFontNoValue) continue;
    const WChar character = CharacterOf(code, key);
    if (character != 0 && map[character] == kFontNoValue) map[character] = by_code[code];
  }
}
