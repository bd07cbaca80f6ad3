#include "pdf/fonts/sfnt/sfnt_reader.h"

#include "base/text/unicode.h"

namespace {

constexpr uint32_t kCollectionTag = FourCC("ttcf");
constexpr uint16_t kFullNameId = 4;
constexpr uint16_t kPostScriptNameId = 6;
constexpr uint16_t kMacintoshPlatform = 1;

std::string FindName(ByteSpan table, uint16_t wanted_id) {
  CByteReader reader(table);
  reader.Skip(2);
  const uint16_t count = reader.U16();
  const uint32_t storage = reader.U16();
  for (uint16_t i = 0; i < count && reader.Ok(); ++i) {
    const uint16_t platform = reader.U16();
    reader.Skip(4);  // encoding and language
    const uint16_t id = reader.U16();
    const uint16_t length = reader.U16();
    const ByteSpan bytes = reader.Slice(storage + reader.U16(), length).Data();
    if (id != wanted_id || bytes.empty()) continue;
    if (platform == kMacintoshPlatform) return std::string(AsText(bytes));
    return Str_ToUtf8(Str_FromUtf16Bytes(bytes, ByteOrder::kBig));
  }
  return {};
}

}  // namespace

bool CSfntReader::IsSfnt(ByteSpan file) {
  const uint32_t version = CByteReader(file).U32();
  return version == sfnt::kTrueTypeVersion || version == FourCC("true") ||
         version == FourCC("OTTO") || version == kCollectionTag;
}

bool CSfntReader::Open(ByteSpan file, uint32_t index) {
  tables_.clear();
  CByteReader reader(file);
  if (reader.U32() == kCollectionTag) {
    reader.Skip(4);
    if (index >= reader.U32()) return false;
    reader.Skip(uint64_t{index} * 4);
    reader.Seek(uint64_t{reader.U32()} + 4);
  }
  const uint16_t count = reader.U16();
  reader.Skip(6);  // the search hints
  for (uint16_t i = 0; i < count && reader.Ok(); ++i) {
    const uint32_t tag = reader.U32();
    reader.Skip(4);  // the checksum
    const uint32_t offset = reader.U32();
    const CByteReader table = reader.Slice(offset, reader.U32());
    if (table.Ok()) tables_[tag] = table.Data();
  }
  return reader.Ok();
}

ByteSpan CSfntReader::Table(uint32_t tag) const {
  const auto found = tables_.find(tag);
  return found == tables_.end() ? ByteSpan() : found->second;
}

uint16_t CSfntReader::Unsigned(SfntField field) const {
  return CByteReader(Table(field.table)).Slice(field.offset, 2).U16();
}

bool CSfntReader::HasBasicTables() const {
  return Table(kSfntHead).size() >= sfnt::kHeadSize && Table(kSfntHhea).size() >= sfnt::kHheaSize &&
         Unsigned(sfnt::kNumGlyphs) > 0 && Has(kSfntHmtx);
}

std::string CSfntReader::FontName() const {
  std::string name = FindName(Table(kSfntName), kPostScriptNameId);
  if (name.empty()) name = FindName(Table(kSfntName), kFullNameId);
  std::erase(name, ' ');
  return name;
}
