#include "pdf/objects/save/compressed_writer.h"

#include <algorithm>
#include <bit>

#include "base/byte_writer.h"
#include "base/filters/flate.h"
#include "base/text/format.h"

namespace {

constexpr uint32_t kMaxMembers = 96;
constexpr size_t kLeastOffsetWidth = 4;

enum RowType : uint8_t { kFree = 0, kInFile = 1, kCompressed = 2 };

std::string CloseStreamDictionary(const Bytes& data) {
  return Str_FormatA("/Filter /FlateDecode\n/Length %d\n>>", data.size());
}

}  // namespace

ErrCode CPdfDocCompressedWriter::WritePlainObject(uint32_t number, const CPdfObject& value) {
  if (member_count_ == kMaxMembers) RETURN_IF_FAILED(FlushObjectStream());
  if (member_count_ == 0) container_ = ReserveNumber();
  entries_[number] = {0, container_, member_count_++};
  pairs_ += Str_FormatA("%d %d\n", number, bodies_.size());
  // The object stream is encrypted as a whole, and the strings in it are not.
  AppendValue(value, {}, &bodies_);
  bodies_ += '\n';
  return kOk;
}

ErrCode CPdfDocCompressedWriter::FlushObjectStream() {
  if (member_count_ == 0) return kOk;
  const std::string head =
      Str_FormatA("<<\n/Type /ObjStm\n/N %d\n/First %d\n", member_count_, pairs_.size());
  Bytes data;
  RETURN_IF_FAILED(Flt_FlateEncode(AsBytes(pairs_ += bodies_), &data));
  EncryptStream(container_, {}, &data);
  member_count_ = 0;
  pairs_.clear();
  bodies_.clear();
  return WriteBody(container_, head + CloseStreamDictionary(data), &data);
}

ErrCode CPdfDocCompressedWriter::WriteCrossReference() {
  const uint32_t number = ReserveNumber();
  const int64_t start = entries_[number].offset = GetPosition();
  const size_t width =
      std::max<size_t>(kLeastOffsetWidth, (std::bit_width<uint64_t>(start) + 7) / 8);

  Bytes rows, data;
  CByteWriter writer(&rows);
  const auto add_row = [&](RowType type, uint64_t place, uint32_t index) {
    writer.U8(type);
    writer.Unsigned(place, width);
    writer.U8(static_cast<uint8_t>(index));
  };
  add_row(kFree, 0, UINT8_MAX);
  for (const Entry& entry : std::span(entries_).subspan(1)) {
    add_row(entry.container ? kCompressed : kInFile,
            entry.container ? entry.container : entry.offset, entry.index);
  }
  RETURN_IF_FAILED(Flt_FlateEncode(rows, &data, kFlateDefaultLevel));

  const std::string head = Str_FormatA("<<\n/Type /XRef\n/Size %d\n%s/W [1 %d 1]\n",
                                       entries_.size(), TrailerText(), width);
  RETURN_IF_FAILED(WriteBody(number, head + CloseStreamDictionary(data), &data));
  return output_->WriteText(Str_FormatA("startxref\n%d\n%%%%EOF\n", start)).Code();
}
