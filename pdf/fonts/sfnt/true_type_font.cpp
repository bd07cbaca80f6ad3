#include "pdf/fonts/sfnt/true_type_font.h"

#include "base/text/format.h"
#include "pdf/fonts/codes/encodings.h"
#include "pdf/fonts/sfnt/cmap_table.h"

ErrCode CTrueTypeFont::Parse(const FontLoadOptions& options) {
  if (!tables_.Open(file_, options.collection_index) || !tables_.Has(kSfntGlyf) ||
      !tables_.Has(kSfntLoca)) {
    return kErrFontData;
  }
  info_.kind = FontKind::kTrueType;
  return ReadSfnt(tables_, &glyphs_);
}

ErrCode CTrueTypeFont::WriteProgram(CFontOutput& output, FontForm, const FontUsage& usage,
                                    bool subset, int* object_number) const {
  const auto codes = GlyphsOfCodes(usage, subset);
  std::vector<uint16_t> wanted = GlyphsOfCids(usage, subset);
  for (const auto& [code, glyph] : codes) wanted.push_back(glyph);

  CSfntWriter writer;
  for (const uint32_t tag : {kSfntHead, kSfntHhea, kSfntMaxp}) writer.CopyTable(tables_, tag);
  for (const uint32_t tag : kSfntHintingTables) writer.CopyTable(tables_, tag);
  writer.SetTable(kSfntCmap, BuildCmap(codes));
  Font_WriteGlyphs(KeepGlyphs(std::move(wanted)), &writer);
  const Bytes file = writer.Finish();
  return output.WriteFontStream(Str_FormatA("/Length1 %d", file.size()), file, object_number);
}

SfntGlyphs CTrueTypeFont::KeepGlyphs(std::vector<uint16_t> wanted) const {
  SfntGlyphs kept;
  std::vector<bool> seen(glyphs_.size());
  while (!wanted.empty()) {
    const size_t glyph = wanted.back();
    wanted.pop_back();
    if (glyph >= glyphs_.size() || seen[glyph]) continue;
    seen[glyph] = true;
    if (glyph >= kept.size()) kept.resize(glyph + 1);
    kept[glyph] = glyphs_[glyph];
    for (const uint16_t part : Font_GlyphComponents(kept[glyph].data)) wanted.push_back(part);
  }
  return kept;
}

Bytes CTrueTypeFont::BuildCmap(const std::map<uint8_t, uint16_t>& codes) const {
  std::map<uint16_t, uint16_t> by_character;
  for (const auto& [code, glyph] : codes) {
    by_character.emplace(
        is_symbol_ ? kCmapSymbolPage + code : Font_EncodingCharacter(FontEncoding::kWinAnsi, code),
        glyph);
  }
  CCodeRangeSet map;
  for (const auto& [character, glyph] : by_character) map.Append(character, glyph);
  // At most 256 codes always fit.
  return *Font_BuildCmap(is_symbol_ ? kCmapWindowsSymbol : kCmapWindowsUnicode, map);
}
