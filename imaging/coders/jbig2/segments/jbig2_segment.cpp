#include "imaging/coders/jbig2/segments/jbig2_segment.h"

namespace {

constexpr uint8_t kTypeMask = 0x3F;
constexpr uint8_t kLongPageAssociation = 0x40;
constexpr int kCountShift = 5;
constexpr uint32_t kLongCountForm = 7;

size_t ReferenceSize(uint32_t number) { return number <= 256 ? 1 : number <= 65536 ? 2 : 4; }

}  // namespace

std::optional<CJbig2Segment> CJbig2Segment::ParseHeader(CByteReader& reader) {
  CJbig2Segment segment;
  segment.number = reader.U32();
  const uint8_t flags = reader.U8();
  segment.type = static_cast<Jbig2SegmentType>(flags & kTypeMask);
  const uint8_t count_byte = reader.U8();
  uint32_t count = count_byte >> kCountShift;
  if (count == kLongCountForm) {
    count = Jbig2_Bits(count_byte, 0, kCountShift) << 24 | reader.U24();
    reader.Skip((count + 8) / 8);  // the retention flags
  }
  for (uint32_t i = 0; i < count && reader.Ok(); ++i) {
    segment.referred_to.push_back(reader.Unsigned(ReferenceSize(segment.number)));
  }
  segment.page = flags & kLongPageAssociation ? reader.U32() : reader.U8();
  segment.data_length = reader.U32();
  if (!reader.Ok()) return std::nullopt;
  return segment;
}

void CJbig2Segment::WriteHeader(CByteWriter& writer) const {
  const bool long_page = page > 255;
  writer.U32(number);
  writer.U8(static_cast<uint8_t>(type) | (long_page ? kLongPageAssociation : 0));
  // A dictionary must be marked as retained for the region that follows it.
  const bool retained = type == Jbig2SegmentType::kSymbolDictionary;
  writer.U8(static_cast<uint8_t>(referred_to.size() << kCountShift | retained));
  for (const uint32_t referred : referred_to) writer.Unsigned(referred, ReferenceSize(number));
  writer.Unsigned(page, long_page ? 4 : 1);
  writer.U32(data_length);
}

Jbig2SegmentType CJbig2Segment::Kind() const {
  using enum Jbig2SegmentType;
  for (const auto region : {kTextRegion, kHalftoneRegion, kGenericRegion, kRefinementRegion}) {
    const int form = static_cast<int>(type) - static_cast<int>(region);
    if (form == 2 || form == 3) return region;
  }
  return type;
}

Jbig2RegionInfo Jbig2RegionInfo::Read(CByteReader& reader) {
  Jbig2RegionInfo info;
  info.box.width = reader.U32();
  info.box.height = reader.U32();
  info.box.x = reader.U32();
  info.box.y = reader.U32();
  info.op = static_cast<Jbig2Operator>(Jbig2_Bits(reader.U8(), 0, 3));
  return info;
}

void Jbig2RegionInfo::Write(CByteWriter& writer) const {
  for (const uint32_t field : {box.width, box.height, box.x, box.y}) writer.U32(field);
  writer.U8(static_cast<uint8_t>(op));
}
