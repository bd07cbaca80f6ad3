#include "pdf/fonts/postscript/type1_font.h"

#include <set>

#include "base/text/format.h"
#include "base/text/string_util.h"
#include "pdf/fonts/codes/encodings.h"
#include "pdf/fonts/codes/glyph_names.h"
#include "pdf/fonts/font_flags.h"
#include "pdf/fonts/postscript/cff_reader.h"
#include "pdf/fonts/postscript/pfm_metrics.h"
#include "pdf/fonts/postscript/type1_reader.h"
#include "pdf/fonts/sfnt/cmap_table.h"

namespace {

struct WeightName {
  std::string_view word;
  int weight;
};

constexpr WeightName kWeightNames[] = {{"demi", 600},  {"semi", 600},  {"bold", 700},
                                       {"black", 900}, {"heavy", 800}, {"medium", 500},
                                       {"light", 300}};

int WeightOf(std::string_view name) {
  const std::string lower = Str_ToLower(name);
  for (const WeightName& entry : kWeightNames) {
    if (lower.find(entry.word) != std::string::npos) return entry.weight;
  }
  return FontInfo().weight;
}

}  // namespace

ErrCode CType1Font::Parse(const FontLoadOptions& options) {
  info_.kind = FontKind::kType1;
  CSfntReader tables;
  const bool is_open_type =
      CSfntReader::IsSfnt(file_) && tables.Open(file_, options.collection_index);
  if (is_open_type || file_.front() == CCffReader::kMajorVersion) {
    reader_ = std::make_unique<CCffReader>();
  } else {
    reader_ = std::make_unique<CType1Reader>();
  }
  if (!reader_->Open(is_open_type ? tables.Table(kSfntCff) : file_)) return kErrFontData;

  SfntGlyphs glyphs;
  RETURN_IF_FAILED(is_open_type ? ReadSfnt(tables, &glyphs) : ReadFace());
  if (options.metrics) ApplyMetrics(*options.metrics);
  info_.stem_v = ToThousandths(reader_->Face().hints.Number(CffKey::kStdVW));
  info_.stem_h = ToThousandths(reader_->Face().hints.Number(CffKey::kStdHW));
  return kOk;
}

ErrCode CType1Font::ReadFace() {
  const PostScriptFace& face = reader_->Face();
  if (!(face.matrix[0] > 0 && face.matrix[0] <= 1)) return kErrFontData;
  info_.units_per_em = RoundCast<uint16_t>(1 / face.matrix[0]);
  info_.name = face.name;
  info_.weight = WeightOf(face.weight);
  info_.italic_angle = RoundCast<int16_t>(face.italic_angle * 10);
  if (face.fixed_pitch) info_.flags |= kFontFlagFixedPitch;
  info_.left = ToThousandths(face.box[0]);
  info_.descent = info_.bottom = ToThousandths(face.box[1]);
  info_.right = ToThousandths(face.box[2]);
  info_.ascent = info_.top = ToThousandths(face.box[3]);
  info_.underline_position = RoundCast<int16_t>(face.underline_position);
  info_.underline_thickness = RoundCast<int16_t>(face.underline_thickness);
  for (size_t glyph = 0; glyph < face.glyph_names.size(); ++glyph) {
    const auto outline = reader_->GetOutline(glyph);
    widths_.push_back(outline ? ToThousandths(outline->width) : 0);
  }
  ReadCharacters();
  return kOk;
}

void CType1Font::ReadCharacters() {
  const PostScriptFace& face = reader_->Face();
  // Variants such as "a.sc" come second, so that they stand in only for a missing glyph.
  for (const bool variants : {false, true}) {
    for (size_t glyph = 1; glyph < face.glyph_names.size(); ++glyph) {
      const std::string& name = face.glyph_names[glyph];
      if ((name.find('.') != std::string::npos) != variants) continue;
      if (const auto character = Font_GlyphNameToCode(name)) AddCharacter(*character, glyph);
    }
  }
  is_symbol_ = !face.own_encoding.empty() && !CidOfCharacter('A') && !CidOfCharacter('a');
  if (!is_symbol_) return;
  for (const auto& [code, glyph] : face.own_encoding) AddCharacter(kCmapSymbolPage + code, glyph);
}

void CType1Font::ApplyMetrics(const PfmMetricsRecord& metrics) {
  if (metrics.master_units <= 0) return;
  const auto scaled = [&](int value) {
    return RoundCast<int16_t>(value * 1000.0 / metrics.master_units);
  };
  if (metrics.weight != 0) info_.weight = metrics.weight;
  if (metrics.ascent > 0) info_.ascent = scaled(metrics.ascent);
  if (metrics.lower_case_descent != 0)
    info_.descent = -std::abs(scaled(metrics.lower_case_descent));
  info_.flags |= metrics.flags;
  info_.cap_height = scaled(metrics.cap_height);
  info_.x_height = scaled(metrics.x_height);
  info_.average_width = scaled(metrics.average_width);
}

ErrCode CType1Font::AddGlyph(uint16_t glyph, uint16_t code, std::string name,
                             std::vector<CffGlyph>* glyphs) const {
  const auto outline = reader_->GetOutline(glyph);
  if (!outline) return kErrFontData;
  glyphs->push_back({code, std::move(name), Font_EncodeCharstring(*outline)});
  return kOk;
}

ErrCode CType1Font::WriteProgram(CFontOutput& output, FontForm form, const FontUsage& usage,
                                 bool subset, int* object_number) const {
  const PostScriptFace& face = reader_->Face();
  std::vector<CffGlyph> glyphs;
  if (form == FontForm::kTwoByte) {
    for (const uint16_t glyph : GlyphsOfCids(usage, subset)) {
      RETURN_IF_FAILED(AddGlyph(glyph, glyph, {}, &glyphs));
    }
    return output.WriteFontStream("/Subtype /CIDFontType0C", Font_WriteCff(face, glyphs, true),
                                  object_number);
  }

  RETURN_IF_FAILED(AddGlyph(0, 0, {}, &glyphs));
  std::set<std::string> names = {""};
  for (const auto& [code, glyph] : GlyphsOfCodes(usage, subset)) {
    // A reader finds the glyphs of a named encoding by the names that it gives them.
    std::string name(Font_EncodingGlyphName(FontEncoding::kWinAnsi, code));
    if (is_symbol_) name = glyph < face.glyph_names.size() ? face.glyph_names[glyph] : "";
    if (!names.insert(name).second) name = Str_FormatA("code%d", code);
    RETURN_IF_FAILED(AddGlyph(glyph, code, std::move(name), &glyphs));
  }
  return output.WriteFontStream("/Subtype /Type1C", Font_WriteCff(face, glyphs, false),
                                object_number);
}
