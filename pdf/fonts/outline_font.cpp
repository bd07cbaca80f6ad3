#include "pdf/fonts/outline_font.h"

#include <algorithm>
#include <numeric>

#include "base/crypto/md5.h"
#include "base/text/string_util.h"
#include "pdf/fonts/codes/encodings.h"
#include "pdf/fonts/font_flags.h"
#include "pdf/fonts/postscript/type1_font.h"
#include "pdf/fonts/sfnt/cmap_table.h"
#include "pdf/fonts/sfnt/true_type_font.h"

namespace {

constexpr int kSimulatedItalicAngle = -110;
constexpr int kBoldWeight = 700;
constexpr uint16_t kMacStyleBold = 1;
constexpr uint16_t kMacStyleItalic = 2;
constexpr int kLastSerifClass = 7;
constexpr int kScriptClass = 10;
constexpr uint32_t kUnicodePlatform = 0;
constexpr int kUnknownCidWidth = 1000;

const CmapSubtable* ChooseSubtable(const CCmapTable& cmap) {
  if (const CmapSubtable* full = cmap.Find(kCmapWindowsFullUnicode)) return full;
  return cmap.Select();
}

}  // namespace

ErrCode Font_LoadProgram(Bytes file, const FontLoadOptions& options,
                         std::shared_ptr<const CFontProgram>* program) {
  CSfntReader tables;
  const bool is_sfnt = CSfntReader::IsSfnt(file);
  if (is_sfnt && !tables.Open(file, options.collection_index)) return kErrFontData;
  std::shared_ptr<COutlineFont> font;
  if (is_sfnt && !tables.Has(kSfntCff)) {
    font = std::make_shared<CTrueTypeFont>();
  } else {
    font = std::make_shared<CType1Font>();
  }
  RETURN_IF_FAILED(font->Load(std::move(file), options));
  *program = std::move(font);
  return kOk;
}

ErrCode COutlineFont::Load(Bytes file, const FontLoadOptions& options) {
  if (file.empty()) return kErrFontFileSize;
  file_ = std::move(file);
  plane_glyphs_.resize(kFontCodeCount);
  RETURN_IF_FAILED(Parse(options));
  if (widths_.empty()) return kErrFontData;
  BuildCodeMap();
  CompleteInfo();
  if (options.italic && info_.italic_angle == 0) MarkAsItalic();
  return kOk;
}

std::optional<uint8_t> COutlineFont::OneByteCode(char32_t character) const {
  if (character > 0xFF) {
    const auto found = high_codes_.find(character);
    return found == high_codes_.end() ? std::nullopt : std::optional(found->second);
  }
  const auto code = static_cast<uint8_t>(character);
  const bool is_own = is_symbol_ || Font_EncodingCharacter(FontEncoding::kWinAnsi, code) == code;
  return is_own && code_glyphs_[code] != 0 ? std::optional(code) : std::nullopt;
}

uint16_t COutlineFont::CidOfCharacter(char32_t character) const {
  if (is_symbol_ && character <= 0xFF && code_glyphs_[character]) return code_glyphs_[character];
  if (character < plane_glyphs_.size()) return plane_glyphs_[character];
  const auto found = supplementary_glyphs_.find(character);
  return found == supplementary_glyphs_.end() ? 0 : found->second;
}

char32_t COutlineFont::CharacterOfGlyph(uint16_t glyph) const {
  return glyph < characters_.size() ? characters_[glyph] : 0;
}

int COutlineFont::CodeWidth(FontForm form, uint16_t code) const {
  const uint16_t glyph = form == FontForm::kOneByte ? code_glyphs_[code & 0xFF] : code;
  return glyph < widths_.size() ? widths_[glyph] : kUnknownCidWidth;
}

ErrCode COutlineFont::ReadSfnt(const CSfntReader& font, SfntGlyphs* glyphs) {
  if (!font.HasBasicTables() || !font.Has(kSfntCmap)) return kErrFontData;
  auto read = Font_ReadGlyphs(font, false);
  info_.units_per_em = font.Unsigned(sfnt::kUnitsPerEm);
  if (!read || info_.units_per_em == 0) return kErrFontData;
  *glyphs = std::move(*read);
  for (const SfntGlyph& glyph : *glyphs) widths_.push_back(ToThousandths(glyph.advance));
  info_.name = font.FontName();
  ReadSfntCharacters(font.Table(kSfntCmap));
  ReadSfntMetrics(font);
  ReadSfntStyle(font);
  return kOk;
}

void COutlineFont::ReadSfntCharacters(ByteSpan table) {
  const CCmapTable cmap(table);
  const CmapSubtable* subtable = ChooseSubtable(cmap);
  if (!subtable) return;
  is_symbol_ = subtable->key == kCmapWindowsSymbol;
  if (subtable->key == kCmapWindowsFullUnicode || subtable->key >> 16 == kUnicodePlatform) {
    Font_WalkCmap(*subtable, widths_.size(),
                  [this](char32_t character, uint16_t glyph) { AddCharacter(character, glyph); });
    return;
  }
  std::vector<uint16_t> map = Font_CmapToGlyphMap(*subtable, widths_.size());
  Font_MapCodePage(map, subtable->key);
  for (char32_t character = 0; character < map.size(); ++character) {
    if (map[character] != kFontNoValue) AddCharacter(character, map[character]);
  }
}

void COutlineFont::ReadSfntMetrics(const CSfntReader& font) {
  const auto scaled = [&](SfntField field) { return ToThousandths(font.Signed(field)); };
  info_.left = scaled(sfnt::kXMin);
  info_.bottom = scaled(sfnt::kYMin);
  info_.right = scaled(sfnt::kXMax);
  info_.top = scaled(sfnt::kYMax);
  const bool has_cell = font.Unsigned(sfnt::kWinAscent) != 0;
  info_.ascent = scaled(has_cell ? sfnt::kWinAscent : sfnt::kAscender);
  info_.descent = -std::abs(scaled(has_cell ? sfnt::kWinDescent : sfnt::kDescender));
  const int line = scaled(sfnt::kAscender) - scaled(sfnt::kDescender) + scaled(sfnt::kLineGap);
  info_.leading = std::max(line, info_.ascent - info_.descent);
  info_.cap_height = scaled(sfnt::kCapHeight);
  info_.x_height = scaled(sfnt::kXHeight);
  info_.average_width = scaled(sfnt::kAvgCharWidth);
  info_.underline_position = font.Signed(sfnt::kUnderlinePosition);
  info_.underline_thickness = font.Signed(sfnt::kUnderlineThickness);
  info_.strike_out_position = font.Signed(sfnt::kStrikeoutPosition);
  info_.strike_out_size = font.Signed(sfnt::kStrikeoutSize);
}

void COutlineFont::ReadSfntStyle(const CSfntReader& font) {
  const uint16_t style = font.Unsigned(sfnt::kMacStyle);
  if (const int weight = font.Unsigned(sfnt::kWeightClass)) info_.weight = weight;
  if (style & kMacStyleBold) info_.weight = std::max(info_.weight, kBoldWeight);
  info_.italic_angle = RoundCast<int>(
      10 * (font.Signed(sfnt::kItalicAngle) + font.Unsigned(sfnt::kItalicAngleFraction) / 65536.0));
  if (info_.italic_angle == 0 && (style & kMacStyleItalic)) {
    info_.italic_angle = kSimulatedItalicAngle;
  }
  const int family_class = font.Unsigned(sfnt::kFamilyClass) >> 8;
  if (family_class > 0 && family_class <= kLastSerifClass) info_.flags |= kFontFlagSerif;
  if (family_class == kScriptClass) info_.flags |= kFontFlagScript;
  if (font.Unsigned(sfnt::kIsFixedPitch)) info_.flags |= kFontFlagFixedPitch;
}

void COutlineFont::AddCharacter(char32_t character, uint16_t glyph) {
  if (character >= plane_glyphs_.size()) {
    supplementary_glyphs_.try_emplace(supplementary_glyphs_.end(), character, glyph);
  } else if (plane_glyphs_[character] == 0) {
    plane_glyphs_[character] = glyph;
  }
  characters_.resize(widths_.size());
  // A control character often shares the glyph of the space.
  if (characters_[glyph] < ' ') characters_[glyph] = character;
}

int COutlineFont::ToThousandths(double font_units) const {
  return RoundCast<int16_t>(font_units * 1000 / info_.units_per_em);
}

void COutlineFont::BuildCodeMap() {
  for (uint32_t code = ' '; code < code_glyphs_.size(); ++code) {
    const char32_t character =
        is_symbol_ ? kCmapSymbolPage + code : Font_EncodingCharacter(FontEncoding::kWinAnsi, code);
    uint16_t glyph = character ? plane_glyphs_[character] : 0;
    if (is_symbol_ && glyph == 0) glyph = plane_glyphs_[code];
    code_glyphs_[code] = glyph;
    if (glyph != 0 && character > 0xFF) high_codes_.emplace(character, code);
  }
}

// Estimates whatever the file does not say.
void COutlineFont::CompleteInfo() {
  const auto fall_back = [](int* value, int estimate) {
    if (*value == 0) *value = estimate;
  };
  if (info_.name.empty()) info_.name = "Font" + Str_ToHex(CMd5::Of(file_));
  info_.encoding = Font_EncodingName(is_symbol_ ? FontEncoding::kNone : FontEncoding::kWinAnsi);
  info_.flags |= is_symbol_ ? kFontFlagSymbolic : kFontFlagNonsymbolic;
  if (info_.italic_angle != 0) info_.flags |= kFontFlagItalic;

  fall_back(&info_.ascent, info_.top);
  fall_back(&info_.leading, info_.ascent - info_.descent);
  info_.internal_leading = std::max(0, info_.leading - 1000);
  info_.missing_width = widths_.front();
  info_.max_width = std::ranges::max(widths_);
  fall_back(&info_.average_width,
            std::accumulate(widths_.begin(), widths_.end(), int64_t{0}) / std::ssize(widths_));
  fall_back(&info_.cap_height, info_.ascent * 3 / 4);
  fall_back(&info_.x_height, info_.ascent / 2);
  fall_back(&info_.stem_v, 50 + (info_.weight / 65) * (info_.weight / 65));
  fall_back(&info_.stem_h, info_.stem_v);
  fall_back(&info_.underline_position, -info_.units_per_em / 10);
  fall_back(&info_.underline_thickness, info_.units_per_em / 20);
  fall_back(&info_.strike_out_position, info_.units_per_em / 4);
  fall_back(&info_.strike_out_size, info_.underline_thickness);
}

void COutlineFont::MarkAsItalic() {
  info_.italic_angle = kSimulatedItalicAngle;
  info_.flags |= kFontFlagItalic;
  if (!info_.name.ends_with("Italic")) {
    info_.name += info_.name.ends_with("Bold") ? ",Italic" : "Italic";
  }
}

std::map<uint8_t, uint16_t> COutlineFont::GlyphsOfCodes(const FontUsage& usage, bool subset) const {
  std::map<uint8_t, uint16_t> glyphs;
  for (uint16_t code = 0; code < code_glyphs_.size(); ++code) {
    if (code_glyphs_[code] != 0 && (!subset || usage.one_byte.contains(code))) {
      glyphs.emplace(code, code_glyphs_[code]);
    }
  }
  return glyphs;
}

std::vector<uint16_t> COutlineFont::GlyphsOfCids(const FontUsage& usage, bool subset) const {
  std::vector<uint16_t> glyphs(subset ? 1 : widths_.size());
  std::iota(glyphs.begin(), glyphs.end(), 0);
  for (const auto& [cid, character] : usage.two_byte) {
    if (cid > glyphs.back() && cid < widths_.size()) glyphs.push_back(cid);
  }
  return glyphs;
}
