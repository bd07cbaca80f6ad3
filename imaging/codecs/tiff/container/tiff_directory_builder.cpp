#include "imaging/codecs/tiff/container/tiff_directory_builder.h"

#include "imaging/codecs/tiff/container/tiff_directory.h"

namespace {

constexpr size_t kFieldSize = 4;

}  // namespace

void CTiffDirectoryBuilder::Set(TiffTag tag, TiffType type, const std::vector<uint32_t>& numbers) {
  Bytes bytes;
  CByteWriter writer(&bytes, order_);
  for (const uint32_t number : numbers) {
    writer.Unsigned(number, std::min(TiffDirEntry::SizeOf(type), sizeof number));
  }
  entries_[tag] = {type, std::move(bytes)};
}

Bytes CTiffDirectoryBuilder::Build(uint64_t start, uint64_t* directory_offset) const {
  Bytes block, directory;
  CByteWriter values(&block);
  CByteWriter writer(&directory, order_);
  writer.U16(static_cast<uint16_t>(entries_.size()));
  for (const auto& [tag, entry] : entries_) {
    writer.U16(static_cast<uint16_t>(tag));
    writer.U16(static_cast<uint16_t>(entry.type));
    writer.U32(entry.bytes.size() / TiffDirEntry::SizeOf(entry.type));
    if (entry.bytes.size() <= kFieldSize) {
      writer.Append(entry.bytes);
      writer.Zeros(kFieldSize - entry.bytes.size());
    } else {
      writer.U32(start + block.size());
      values.Append(entry.bytes);
      values.PadTo(2);
    }
  }
  writer.U32(0);
  *directory_offset = start + block.size();
  values.Append(directory);
  return block;
}
