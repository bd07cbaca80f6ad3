#include "pdf/fonts/sfnt/glyph_table.h"

#include <algorithm>

#include "base/byte_writer.h"

namespace {

constexpr size_t kGlyphBoxSize = 8;
constexpr size_t kMaxShortOffset = 2 * 0xFFFF;

// The flags of a component.
constexpr uint16_t kArgumentsAreWords = 0x01;
constexpr uint16_t kHasScale = 0x08;
constexpr uint16_t kMoreComponents = 0x20;
constexpr uint16_t kHasXAndYScale = 0x40;
constexpr uint16_t kHasTwoByTwo = 0x80;

bool ReadMetrics(const CSfntReader& font, SfntGlyphs* glyphs) {
  const size_t long_count =
      std::min<size_t>(font.Unsigned(sfnt::kNumberOfHMetrics), glyphs->size());
  CByteReader metrics(font.Table(kSfntHmtx));
  if (long_count == 0 || metrics.Size() < 4 * long_count) return false;
  for (size_t i = 0; i < glyphs->size(); ++i) {
    (*glyphs)[i].advance = i < long_count ? metrics.U16() : (*glyphs)[i - 1].advance;
    (*glyphs)[i].left_side_bearing = metrics.I16();
  }
  return true;
}

// Glyphs do not share bytes, which also bounds the size of a copy.
bool ReadOutlines(const CSfntReader& font, SfntGlyphs* glyphs) {
  const bool is_long = font.Unsigned(sfnt::kIndexToLocFormat) != 0;
  const ByteSpan outlines = font.Table(kSfntGlyf);
  CByteReader offsets(font.Table(kSfntLoca));
  const auto next = [&] { return is_long ? offsets.U32() : offsets.U16() * 2u; };
  bool whole = true;
  size_t unused = outlines.size();
  uint32_t start = next();
  for (SfntGlyph& glyph : *glyphs) {
    const uint32_t end = next();
    if (!offsets.Ok()) break;
    if (start <= end && end <= outlines.size() && end - start <= unused) {
      glyph.data = outlines.subspan(start, end - start);
      unused -= glyph.data.size();
    } else {
      whole = false;
    }
    start = end;
  }
  return whole;
}

void WriteMetrics(const SfntGlyphs& glyphs, CSfntWriter* writer) {
  size_t long_count = glyphs.size();
  while (long_count > 1 && glyphs[long_count - 1].advance == glyphs[long_count - 2].advance) {
    --long_count;
  }
  Bytes table;
  CByteWriter metrics(&table);
  for (size_t i = 0; i < glyphs.size(); ++i) {
    if (i < long_count) metrics.U16(glyphs[i].advance);
    metrics.U16(glyphs[i].left_side_bearing);
  }
  writer->SetTable(kSfntHmtx, std::move(table));
  writer->SetField(sfnt::kNumberOfHMetrics, long_count);
}

}  // namespace

std::optional<SfntGlyphs> Font_ReadGlyphs(const CSfntReader& font, bool strict) {
  SfntGlyphs glyphs(font.Unsigned(sfnt::kNumGlyphs));
  if (!ReadMetrics(font, &glyphs)) return std::nullopt;
  if (font.Has(kSfntGlyf) && !ReadOutlines(font, &glyphs) && strict) return std::nullopt;
  return glyphs;
}

std::vector<uint16_t> Font_GlyphComponents(ByteSpan glyph) {
  std::vector<uint16_t> components;
  CByteReader reader(glyph);
  if (reader.I16() >= 0) return components;
  reader.Skip(kGlyphBoxSize);
  for (uint16_t flags = kMoreComponents; flags & kMoreComponents;) {
    flags = reader.U16();
    const uint16_t component = reader.U16();
    if (!reader.Ok()) break;
    components.push_back(component);
    reader.Skip(flags & kArgumentsAreWords ? 4 : 2);
    reader.Skip(flags & kHasScale ? 2 : flags & kHasXAndYScale ? 4 : flags & kHasTwoByTwo ? 8 : 0);
  }
  return components;
}

void Font_WriteGlyphs(const SfntGlyphs& glyphs, CSfntWriter* writer) {
  Bytes outlines;
  std::vector<size_t> offsets = {0};
  bool is_long = false;
  for (const SfntGlyph& glyph : glyphs) {
    AppendBytes(&outlines, glyph.data);
    offsets.push_back(outlines.size());
    is_long = is_long || outlines.size() % 2 != 0 || outlines.size() > kMaxShortOffset;
  }
  Bytes locations;
  for (const size_t offset : offsets) {
    CByteWriter(&locations).Unsigned(is_long ? offset : offset / 2, is_long ? 4 : 2);
  }
  // Readers take an empty table for a missing one.
  if (outlines.empty()) outlines.resize(4);
  writer->SetTable(kSfntGlyf, std::move(outlines));
  writer->SetTable(kSfntLoca, std::move(locations));
  writer->SetField(sfnt::kIndexToLocFormat, is_long);
  writer->SetField(sfnt::kNumGlyphs, glyphs.size());
  WriteMetrics(glyphs, writer);
}
