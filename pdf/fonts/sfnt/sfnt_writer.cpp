#include "pdf/fonts/sfnt/sfnt_writer.h"

#include <bit>

#include "base/byte_writer.h"

namespace {

constexpr size_t kHeaderSize = 12;
constexpr size_t kEntrySize = 16;
constexpr SfntField kAdjustmentHigh{kSfntHead, 8};
constexpr SfntField kAdjustmentLow{kSfntHead, 10};
constexpr uint32_t kFileChecksum = 0xB1B0AFBA;

// The sum of the big-endian words, the last padded with zeros.
uint32_t TableChecksum(ByteSpan table) {
  uint32_t sum = 0;
  for (size_t i = 0; i < table.size(); ++i) sum += uint32_t{table[i]} << (24 - i % 4 * 8);
  return sum;
}

}  // namespace

void Font_WriteSearchHints(CByteWriter& writer, size_t count, size_t size) {
  const size_t power = std::bit_floor(count);
  writer.U16(power * size);
  writer.U16(std::countr_zero(power));
  writer.U16((count - power) * size);
}

void CSfntWriter::CopyTable(const CSfntReader& source, uint32_t tag) {
  if (source.Has(tag)) SetTable(tag, ToBytes(source.Table(tag)));
}

void CSfntWriter::SetField(SfntField field, uint16_t value) {
  const auto table = tables_.find(field.table);
  if (table == tables_.end() || !RangeFits(field.offset, 2, table->second.size())) return;
  CByteWriter(&table->second).Patch(field.offset, value, 2);
}

Bytes CSfntWriter::Finish() {
  SetField(kAdjustmentHigh, 0);
  SetField(kAdjustmentLow, 0);

  Bytes file;
  CByteWriter writer(&file);
  writer.U32(tables_.contains(kSfntCff) ? FourCC("OTTO") : sfnt::kTrueTypeVersion);
  writer.U16(tables_.size());
  Font_WriteSearchHints(writer, tables_.size(), kEntrySize);
  size_t offset = kHeaderSize + tables_.size() * kEntrySize;
  uint32_t sum = 0;
  for (const auto& [tag, table] : tables_) {
    const uint32_t checksum = TableChecksum(table);
    writer.U32(tag);
    writer.U32(checksum);
    writer.U32(offset);
    writer.U32(table.size());
    offset += RoundUpTo(table.size(), 4);
    sum += checksum;
  }
  const uint32_t adjustment = kFileChecksum - sum - TableChecksum(file);
  SetField(kAdjustmentHigh, adjustment >> 16);
  SetField(kAdjustmentLow, adjustment & 0xFFFF);

  file.reserve(offset);
  for (const auto& [tag, table] : tables_) {
    writer.Append(table);
    writer.PadTo(4);
  }
  return file;
}
