#include "pdf/edit/text/program_maps.h"

#include <algorithm>
#include <utility>

#include "base/text/unicode.h"
#include "pdf/fonts/codes/encodings.h"
#include "pdf/fonts/codes/glyph_names.h"
#include "pdf/fonts/postscript/cff_reader.h"
#include "pdf/fonts/postscript/type1_reader.h"
#include "pdf/fonts/sfnt/cmap_table.h"
#include "pdf/fonts/sfnt/glyph_table.h"
#include "pdf/fonts/sfnt/post_table.h"
#include "pdf/fonts/sfnt/sfnt_reader.h"

namespace {

constexpr uint16_t kSymbolPages[] = {0, 0xF000, 0xF100, 0xF200};

// Characters whose glyph is often that of a plainer one, which a reader searches for: a font that
// maps both to one glyph is taken to show the plain one.
constexpr std::pair<WChar, WChar> kPlainForms[] = {
    {0x00A0, ' '}, {0x00AD, '-'}, {0x2011, '-'}, {0x202F, ' '}};

bool IsPlainFormOf(char32_t character, WStringView text) {
  return text.size() == 1 && std::ranges::any_of(kPlainForms, [&](const auto& forms) {
           return forms.first == text.front() && forms.second == character;
         });
}

// The glyphs of a cmap without Unicode by the characters its codes stand for: Macintosh codes
// as their Roman characters, and a symbol font's one-byte codes as those of Latin-1, as fonts for
// text that carry such a cmap alone use them.
std::vector<uint16_t> GlyphsByCharacter(const CCmapTable& cmap, size_t glyph_count) {
  if (const CmapSubtable* macintosh = cmap.Find(kCmapMacintosh)) {
    std::vector<uint16_t> glyphs = Font_CmapToGlyphMap(*macintosh, glyph_count);
    Font_MapCodePage(glyphs, macintosh->key);
    return glyphs;
  }
  std::vector<uint16_t> glyphs;
  if (const CmapSubtable* symbol = cmap.Find(kCmapWindowsSymbol)) {
    glyphs = Font_CmapToGlyphMap(*symbol, glyph_count);
    for (uint16_t code = 0; code <= 0xFF; ++code) {
      if (glyphs[code] == kFontNoValue) glyphs[code] = glyphs[kCmapSymbolPage | code];
    }
  }
  return glyphs;
}

// Where no Unicode cmap tells the other characters of a glyph, only those of the plain forms
// are looked up.
void TakePlainForms(const CCmapTable& cmap, std::vector<WString>* texts) {
  const std::vector<uint16_t> glyphs = GlyphsByCharacter(cmap, texts->size());
  if (glyphs.empty()) return;
  for (const auto& [form, plain] : kPlainForms) {
    const uint16_t glyph = glyphs[plain];
    if (glyph == kFontNoValue || glyph >= texts->size()) continue;
    WString& text = (*texts)[glyph];
    if (IsPlainFormOf(plain, text)) text.assign(1, plain);
  }
}

std::vector<WString> ReadGlyphTexts(const CSfntReader& font, const CCmapTable& cmap) {
  std::vector<WString> texts(font.Unsigned(sfnt::kNumGlyphs));
  std::vector<std::string_view> names;
  Font_ReadPostNames(font.Table(kSfntPost), &names);
  for (size_t glyph = 0; glyph < std::min(names.size(), texts.size()); ++glyph) {
    texts[glyph] = Font_GlyphNameToText(names[glyph]);
  }
  const CmapSubtable* unicode = cmap.Find(kCmapWindowsUnicode);
  if (!unicode) {
    TakePlainForms(cmap, &texts);
    return texts;
  }
  Font_WalkCmap(*unicode, texts.size(), [&](char32_t character, uint16_t glyph) {
    WString& text = texts[glyph];
    if (text.empty() ? character < ' ' : !IsPlainFormOf(character, text)) return;
    text.clear();
    Str_AppendCodePoint(&text, character);
  });
  return texts;
}

const CmapSubtable* ChooseSubtable(const CCmapTable& cmap, bool symbolic) {
  for (const uint32_t key : {symbolic ? kCmapWindowsSymbol : kCmapWindowsUnicode, kCmapMacintosh}) {
    if (const CmapSubtable* subtable = cmap.Find(key)) return subtable;
  }
  return cmap.Select();
}

// The glyph of each one-byte code, kFontNoValue where there is none.
std::vector<uint16_t> GlyphsOfBytes(const CCmapTable& cmap, size_t glyph_count, bool symbolic) {
  std::vector<uint16_t> bytes(0x100, kFontNoValue);
  const CmapSubtable* subtable = ChooseSubtable(cmap, symbolic);
  if (!subtable) return bytes;
  std::vector<uint16_t> glyphs = Font_CmapToGlyphMap(*subtable, glyph_count);
  if (!symbolic) Font_MapCodePage(glyphs, subtable->key);
  for (uint16_t code = 0; code <= 0xFF; ++code) {
    for (const uint16_t page :
         std::span(kSymbolPages).first(symbolic ? std::size(kSymbolPages) : 1)) {
      if (glyphs[page | code] == kFontNoValue) continue;
      bytes[code] = glyphs[page | code];
      break;
    }
  }
  return bytes;
}

void ReadTrueTypeWidths(ByteSpan program, bool symbolic, const CodeWidthCallback& report) {
  CSfntReader font;
  if (!font.Open(program)) return;
  const double units = font.Unsigned(sfnt::kUnitsPerEm);
  const std::optional<SfntGlyphs> glyphs = Font_ReadGlyphs(font, false);
  if (units <= 0 || !glyphs) return;
  const std::vector<uint16_t> of_bytes =
      GlyphsOfBytes(CCmapTable(font.Table(kSfntCmap)), glyphs->size(), symbolic);
  for (uint16_t code = 0; code <= 0xFF; ++code) {
    const uint16_t glyph = of_bytes[code];
    if (glyph < glyphs->size()) report(code, 1000 * (*glyphs)[glyph].advance / units);
  }
}

void ReadPostScriptWidths(ByteSpan program, std::span<const std::string_view> glyph_names,
                          const CodeWidthCallback& report) {
  CCffReader compact;
  CType1Reader type1;
  const bool is_compact = compact.Open(program);
  if (!is_compact && !type1.Open(program)) return;
  const CPostScriptReader& reader = is_compact ? static_cast<const CPostScriptReader&>(compact)
                                               : static_cast<const CPostScriptReader&>(type1);
  const PostScriptFace& face = reader.Face();
  const double scale = 1000 * (face.matrix.empty() ? 0.001 : face.matrix[0]);
  const auto measure = [&](uint16_t code, uint16_t glyph) {
    if (const std::optional<GlyphOutline> outline = reader.GetOutline(glyph)) {
      report(code, scale * outline->width);
    }
  };
  for (uint16_t code = 0; code < glyph_names.size() && code <= 0xFF; ++code) {
    // A program without an encoding of its own draws the codes that the font names no glyph for
    // in the standard one.
    const std::string_view name = !glyph_names[code].empty() || !face.own_encoding.empty()
                                      ? glyph_names[code]
                                      : Font_EncodingGlyphName(FontEncoding::kStandard, code);
    if (name.empty()) continue;
    const auto found = std::ranges::find(face.glyph_names, name);
    if (found != face.glyph_names.end()) measure(code, found - face.glyph_names.begin());
  }
  for (const auto& [code, glyph] : face.own_encoding) measure(code, glyph);
}

}  // namespace

void Edt_ReadProgramWidths(ByteSpan program, TrueTypeCodes codes,
                           std::span<const std::string_view> glyph_names,
                           const CodeWidthCallback& report) {
  if (CSfntReader::IsSfnt(program)) {
    ReadTrueTypeWidths(program, codes == TrueTypeCodes::kSymbolBytes, report);
  } else {
    ReadPostScriptWidths(program, glyph_names, report);
  }
}

bool Edt_ReadTrueTypeMaps(ByteSpan program, TrueTypeCodes codes, const CodeTextCallback& report) {
  CSfntReader font;
  if (!font.Open(program)) return false;
  const CCmapTable cmap(font.Table(kSfntCmap));
  const std::vector<WString> texts = ReadGlyphTexts(font, cmap);
  if (std::ranges::all_of(texts, &WString::empty)) return false;
  if (codes == TrueTypeCodes::kGlyphs) {
    for (size_t glyph = 0; glyph < texts.size(); ++glyph) report(glyph, texts[glyph]);
    return true;
  }

  const bool symbolic = codes == TrueTypeCodes::kSymbolBytes;
  const CmapSubtable* subtable = ChooseSubtable(cmap, symbolic);
  if (!subtable) return false;
  std::vector<uint16_t> glyphs = Font_CmapToGlyphMap(*subtable, texts.size());
  if (!symbolic) Font_MapCodePage(glyphs, subtable->key);
  for (uint16_t code = 0; code <= 0xFF; ++code) {
    for (const uint16_t page :
         std::span(kSymbolPages).first(symbolic ? std::size(kSymbolPages) : 1)) {
      if (glyphs[page | code] == kFontNoValue) continue;
      report(code, texts[glyphs[page | code]]);
      break;
    }
  }
  return true;
}

void Edt_ReadPostScriptEncoding(ByteSpan program, const CodeTextCallback& report) {
  CCffReader compact;
  CType1Reader type1;
  const bool is_compact = compact.Open(program);
  if (!is_compact && !type1.Open(program)) return;
  const PostScriptFace& face = is_compact ? compact.Face() : type1.Face();
  for (const auto& [code, glyph] : face.own_encoding) {
    report(code, Font_GlyphNameToText(face.glyph_names[glyph]));
  }
  for (uint16_t code = 0; face.own_encoding.empty() && code <= 0xFF; ++code) {
    report(code, Font_GlyphNameToText(Font_EncodingGlyphName(FontEncoding::kStandard, code)));
  }
}
