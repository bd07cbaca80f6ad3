#include "pdf/writer/output/obj_stm_serializer.h"

#include <algorithm>
#include <bit>

#include "base/byte_writer.h"
#include "base/filters/flate.h"

namespace {

constexpr uint32_t kObjectsPerStream = 96;
constexpr uint32_t kFreeGeneration = 0xFFFF;

}  // namespace

ErrCode CPdfObjStmSerializer::Pack(int number, std::string_view body) {
  if (packed_count_ == 0) stream_number_ = NewObjectNumber();
  entries_[number] = {EntryType::kPacked, stream_number_, packed_count_++};
  header_.PrintLine("%d %d", number, bodies_.Size());
  bodies_.WriteText(body);
  return packed_count_ == kObjectsPerStream ? WriteObjectStream() : kOk;
}

ErrCode CPdfObjStmSerializer::WriteObjectStream() {
  BeginObject(stream_number_, PdfObjectKind::kStream);
  PrintLine("/Type /ObjStm\n/N %d\n/First %d", packed_count_, header_.Size());
  packed_count_ = 0;
  Bytes compressed;
  RETURN_IF_FAILED(Compress(AsBytes(header_.TakeFrom(0) + bodies_.TakeFrom(0)), &compressed));
  return EndStream(compressed);
}

ErrCode CPdfObjStmSerializer::WriteCrossReferences(int64_t* start) {
  if (packed_count_ > 0) RETURN_IF_FAILED(WriteObjectStream());
  *start = GetPosition();
  BeginObject(NewObjectNumber(), PdfObjectKind::kStream);

  // No offset exceeds this stream's own, and every index fits one byte.
  const size_t width = (std::bit_width(std::max<uint64_t>(*start, entries_.size())) + 7) / 8;
  WriteLine("/Type /XRef");
  WriteTrailerEntries();
  PrintLine("/W [1 %d 1]", width);

  Bytes table;
  CByteWriter writer(&table);
  for (const XrefEntry& entry : entries_) {
    writer.U8(static_cast<uint8_t>(entry.type));
    writer.Unsigned(entry.location, width);
    writer.Unsigned(entry.type == EntryType::kFree ? kFreeGeneration : entry.index, 1);
  }
  Bytes compressed;
  RETURN_IF_FAILED(Compress(table, &compressed));
  return EndClearStream(compressed);
}

ErrCode CPdfObjStmSerializer::Compress(ByteSpan plain, Bytes* compressed) {
  WriteLine("/Filter /FlateDecode");
  return Flt_FlateEncode(plain, compressed);
}
