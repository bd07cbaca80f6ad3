#include "pdf/fonts/sfnt/cmap_table.h"

#include <algorithm>

#include "base/byte_writer.h"
#include "pdf/fonts/sfnt/sfnt_writer.h"

namespace {

enum class Format : uint16_t { kBytes = 0, kSegments = 4, kTrimmed = 6, kGroups = 12 };

constexpr uint32_t kWindowsPlatform = 3;
constexpr uint32_t kLastCode = 0xFFFF;
constexpr uint32_t kLastCharacter = 0x10FFFF;
constexpr size_t kSegmentsHeaderSize = 16;  // with the pad behind the end codes
constexpr size_t kFirstSubtableOffset = 12;

using Report = std::function<void(uint32_t code, uint64_t glyph)>;

// Segments are taken only where they ascend, so that no code is visited twice.
bool WalkSegments(CByteReader& reader, const Report& report) {
  reader.Skip(4);
  const size_t size = reader.U16() & ~1;
  reader.Skip(6);
  CByteReader ends(reader.Take(size));
  reader.Skip(2);
  CByteReader starts(reader.Take(size));
  CByteReader deltas(reader.Take(size));
  uint32_t next = 0;
  while (!ends.AtEnd() && reader.Ok()) {
    const uint32_t end = std::min<uint32_t>(ends.U16(), kLastCode - 1);
    const uint32_t start = starts.U16();
    const uint16_t delta = deltas.U16();
    const size_t here = reader.Position();
    const size_t offset = reader.U16();
    for (next = std::max(next, start); next <= end; ++next) {
      const uint32_t base =
          offset ? reader.Slice(here + offset + 2 * (next - start), 2).U16() : next;
      if (offset == 0 || base != 0) report(next, (base + delta) & kLastCode);
    }
  }
  return reader.Ok();
}

bool WalkGroups(CByteReader& reader, const Report& report) {
  reader.Skip(10);
  uint32_t next = 0;
  for (uint32_t count = reader.U32(); count > 0 && reader.Ok(); --count) {
    const uint32_t start = reader.U32();
    const uint32_t end = std::min(reader.U32(), kLastCharacter);
    const uint64_t glyph = reader.U32();
    for (next = std::max(next, start); next <= end; ++next) report(next, glyph + next - start);
  }
  return reader.Ok();
}

bool WalkArray(CByteReader& reader, Format format, const Report& report) {
  const bool trimmed = format == Format::kTrimmed;
  reader.Skip(4);
  const uint32_t first = trimmed ? reader.U16() : 0;
  const uint32_t count = trimmed ? reader.U16() : 256;
  for (uint32_t i = 0; i < count && reader.Ok(); ++i) {
    report(first + i, reader.Unsigned(trimmed ? 2 : 1));
  }
  return reader.Ok();
}

}  // namespace

CCmapTable::CCmapTable(ByteSpan table) {
  CByteReader reader(table);
  reader.Skip(2);
  for (uint16_t count = reader.U16(); count > 0; --count) {
    const uint32_t key = reader.U32();
    const uint32_t offset = reader.U32();
    if (!reader.Ok()) break;
    subtables_.push_back({key, table.subspan(std::min<size_t>(offset, table.size()))});
  }
}

const CmapSubtable* CCmapTable::Find(uint32_t key) const {
  const auto found = std::ranges::find(subtables_, key, &CmapSubtable::key);
  return found == subtables_.end() ? nullptr : &*found;
}

const CmapSubtable* CCmapTable::Select() const {
  for (const uint32_t key : {kCmapWindowsUnicode, kCmapWindowsSymbol}) {
    if (const CmapSubtable* subtable = Find(key)) return subtable;
  }
  for (const CmapSubtable& subtable : subtables_) {
    if (subtable.key >> 16 == kWindowsPlatform) return &subtable;
  }
  return subtables_.empty() ? nullptr : &subtables_.front();
}

bool Font_WalkCmap(const CmapSubtable& subtable, size_t glyph_count,
                   const std::function<void(char32_t code, uint16_t glyph)>& report) {
  const Report checked = [&](uint32_t code, uint64_t glyph) {
    if (glyph != 0 && glyph < glyph_count) report(code, static_cast<uint16_t>(glyph));
  };
  CByteReader reader(subtable.data);
  switch (const auto format = static_cast<Format>(reader.U16())) {
    case Format::kBytes:
    case Format::kTrimmed:
      return WalkArray(reader, format, checked);
    case Format::kSegments:
      return WalkSegments(reader, checked);
    case Format::kGroups:
      return WalkGroups(reader, checked);
  }
  return false;
}

std::vector<uint16_t> Font_CmapToGlyphMap(const CmapSubtable& subtable, size_t glyph_count) {
  std::vector<uint16_t> map(kFontCodeCount, kFontNoValue);
  Font_WalkCmap(subtable, glyph_count, [&](char32_t code, uint16_t glyph) {
    if (code < kLastCode) map[code] = glyph;
  });
  return map;
}

std::optional<Bytes> Font_BuildCmap(uint32_t key, const CCodeRangeSet& map) {
  std::vector<CCodeRangeSet::Block> segments = map.blocks;
  segments.push_back({kLastCode, {0}});

  Bytes table;
  CByteWriter writer(&table);
  writer.U16(0);
  writer.U16(1);
  writer.U32(key);
  writer.U32(kFirstSubtableOffset);
  size_t length = kSegmentsHeaderSize + 8 * segments.size();
  for (const auto& segment : segments) {
    if (segment.values.size() > 1) length += 2 * segment.values.size();
  }
  if (length > UINT16_MAX) return std::nullopt;

  writer.U16(static_cast<uint16_t>(Format::kSegments));
  writer.U16(length);
  writer.U16(0);
  writer.U16(2 * segments.size());
  Font_WriteSearchHints(writer, segments.size(), 2);
  for (const auto& segment : segments) writer.U16(segment.Last());
  writer.U16(0);
  for (const auto& segment : segments) writer.U16(segment.first);
  for (const auto& segment : segments) {
    writer.U16(segment.values.size() > 1 ? 0 : segment.values[0] - segment.first);
  }
  Bytes glyphs;
  for (size_t i = 0; i < segments.size(); ++i) {
    const bool listed = segments[i].values.size() > 1;
    writer.U16(listed ? 2 * (segments.size() - i) + glyphs.size() : 0);
    if (!listed) continue;
    for (const uint16_t glyph : segments[i].values) CByteWriter(&glyphs).U16(glyph);
  }
  writer.Append(glyphs);
  return table;
}
