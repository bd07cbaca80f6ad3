#include "pdf/edit/font_merge/true_type_program.h"

#include <algorithm>

#include "pdf/fonts/sfnt/cmap_table.h"

namespace {

constexpr size_t kMaxpSize = 32;

struct Extreme {
  SfntField field;
  bool is_signed;
  bool is_maximum;
};

constexpr Extreme kExtremes[] = {
    {sfnt::kAdvanceWidthMax, false, true},
    {sfnt::kMinLeftSideBearing, true, false},
    {sfnt::kMinRightSideBearing, true, false},
    {sfnt::kXMaxExtent, true, true},
    {sfnt::kXMin, true, false},
    {sfnt::kYMin, true, false},
    {sfnt::kXMax, true, true},
    {sfnt::kYMax, true, true},
    {sfnt::kLowestRecPpem, false, false},
};

void AddCodes(const CCodeRangeSet& map, std::map<uint16_t, uint16_t>* codes) {
  for (const CCodeRangeSet::Block& block : map.blocks) {
    uint16_t code = block.first;
    for (const uint16_t glyph : block.values) codes->emplace(code++, glyph);
  }
}

}  // namespace

bool CTrueTypeProgram::Parse(Bytes file, bool used_by_simple_font) {
  auto source = std::make_shared<Source>();
  source->file = std::move(file);
  CSfntReader& tables = source->tables;
  const auto has = [&](uint32_t tag) { return tables.Has(tag); };
  if (!tables.Open(source->file) || !tables.HasBasicTables() || !has(kSfntGlyf) ||
      !has(kSfntLoca) || tables.Table(kSfntMaxp).size() < kMaxpSize ||
      !std::ranges::all_of(kSfntHintingTables, has)) {
    return false;
  }
  auto glyphs = Font_ReadGlyphs(tables, true);
  if (!glyphs) return false;
  glyphs_ = std::move(*glyphs);
  sources_ = {source};
  if (!used_by_simple_font) return true;

  const CCmapTable cmap(tables.Table(kSfntCmap));
  const CmapSubtable* subtable = cmap.Select();
  if (!subtable) return false;
  cmap_key_ = subtable->key;
  return Font_WalkCmap(*subtable, glyphs_.size(), [this](char32_t code, uint16_t glyph) {
    if (code < kFontCodeCount - 1) code_map_.Append(static_cast<uint16_t>(code), glyph);
  });
}

bool CTrueTypeProgram::HasUnicodeMap() const { return cmap_key_ == kCmapWindowsUnicode; }

bool CTrueTypeProgram::AgreesWith(const CTrueTypeProgram& other) const {
  const CSfntReader& mine = sources_.front()->tables;
  const CSfntReader& theirs = other.sources_.front()->tables;
  if (mine.Unsigned(sfnt::kUnitsPerEm) != theirs.Unsigned(sfnt::kUnitsPerEm) ||
      (cmap_key_ && other.cmap_key_ && cmap_key_ != other.cmap_key_)) {
    return false;
  }
  for (size_t i = 0; i < std::min(glyphs_.size(), other.glyphs_.size()); ++i) {
    const SfntGlyph& a = glyphs_[i];
    const SfntGlyph& b = other.glyphs_[i];
    if (a.data.empty() || b.data.empty()) continue;
    if (a.advance != b.advance || a.left_side_bearing != b.left_side_bearing ||
        !std::ranges::equal(a.data, b.data)) {
      return false;
    }
  }
  return std::ranges::all_of(kSfntHintingTables, [&](uint32_t tag) {
    return std::ranges::equal(mine.Table(tag), theirs.Table(tag));
  });
}

std::optional<CCodeRangeSet> CTrueTypeProgram::MergeCodeMaps(const CTrueTypeProgram& other) const {
  std::map<uint16_t, uint16_t> codes;
  AddCodes(other.code_map_, &codes);
  AddCodes(code_map_, &codes);
  CCodeRangeSet merged;
  for (const auto& [code, glyph] : codes) {
    const uint16_t mine = Font_CodeToValue(code_map_, code);
    if (mine != glyph && HasOutlines(mine) && other.HasOutlines(glyph)) return std::nullopt;
    merged.Append(code, HasOutlines(mine) ? mine : glyph);
  }
  if (!Font_BuildCmap(0, merged)) return std::nullopt;
  return merged;
}

bool CTrueTypeProgram::Merge(const CTrueTypeProgram& other) {
  if (!AgreesWith(other)) return false;
  auto code_map = MergeCodeMaps(other);
  if (!code_map) return false;

  code_map_ = std::move(*code_map);
  if (!cmap_key_) cmap_key_ = other.cmap_key_;
  glyphs_.resize(std::max(glyphs_.size(), other.glyphs_.size()));
  for (size_t i = 0; i < other.glyphs_.size(); ++i) {
    // A space has no outlines, but an advance.
    if (!other.glyphs_[i].data.empty() || (glyphs_[i].data.empty() && glyphs_[i].advance == 0)) {
      glyphs_[i] = other.glyphs_[i];
    }
  }
  sources_.insert(sources_.end(), other.sources_.begin(), other.sources_.end());
  return true;
}

void CTrueTypeProgram::WriteExtremes(CSfntWriter* writer) const {
  const auto write = [&](const Extreme& extreme) {
    std::vector<int> values;
    for (const auto& source : sources_) {
      values.push_back(extreme.is_signed ? source->tables.Signed(extreme.field)
                                         : source->tables.Unsigned(extreme.field));
    }
    writer->SetField(extreme.field,
                     extreme.is_maximum ? std::ranges::max(values) : std::ranges::min(values));
  };
  std::ranges::for_each(kExtremes, write);
  for (SfntField field = sfnt::kMaxPoints; field.offset <= sfnt::kMaxComponentDepth.offset;
       field.offset += 2) {
    write({field, false, true});
  }
}

Bytes CTrueTypeProgram::Write() const {
  CSfntWriter writer;
  for (const uint32_t tag : {kSfntHead, kSfntHhea, kSfntMaxp, kSfntCvt, kSfntFpgm, kSfntPrep}) {
    writer.CopyTable(sources_.front()->tables, tag);
  }
  WriteExtremes(&writer);
  if (auto cmap = cmap_key_ ? Font_BuildCmap(*cmap_key_, code_map_) : std::nullopt) {
    writer.SetTable(kSfntCmap, std::move(*cmap));
  }
  Font_WriteGlyphs(glyphs_, &writer);
  return writer.Finish();
}
