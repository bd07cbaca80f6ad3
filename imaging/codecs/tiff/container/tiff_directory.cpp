#include "imaging/codecs/tiff/container/tiff_directory.h"

#include <algorithm>

#include "base/checked_math.h"

namespace {

double ReadNumber(CByteReader& reader, TiffType type) {
  const auto ratio = [](double top, double bottom) { return bottom == 0 ? 0 : top / bottom; };
  switch (type) {
    case TiffType::kRational: {
      const uint32_t numerator = reader.U32();
      return ratio(numerator, reader.U32());
    }
    case TiffType::kSignedRational: {
      const int32_t numerator = reader.I32();
      return ratio(numerator, reader.I32());
    }
    case TiffType::kFloat:
      return reader.F32();
    case TiffType::kDouble:
      return reader.F64();
    default:
      return static_cast<double>(reader.Unsigned(TiffDirEntry::SizeOf(type)));
  }
}

}  // namespace

size_t TiffDirEntry::SizeOf(TiffType type) {
  constexpr uint8_t kSizes[] = {1, 1, 1, 2, 4, 8, 1, 1, 2, 4, 8, 4, 8, 4};
  const auto index = static_cast<size_t>(type);
  return index < std::size(kSizes) ? kSizes[index] : 1;
}

ErrCode CTiffDirectory::Load(uint32_t offset) {
  std::array<uint8_t, 2> count_field;
  if (stream_->ReadAt(count_field, offset).Failed()) return kErrTiffDirectory;
  const size_t count = CByteReader(count_field, order_).U16();
  const Bytes data = ReadRange(uint64_t{offset} + 2, count * TiffDirEntry::kSize);
  if (data.size() < count * TiffDirEntry::kSize) return kErrTiffDirectory;
  entries_.resize(count);
  CByteReader reader(data, order_);
  for (TiffDirEntry& entry : entries_) {
    entry = {static_cast<TiffTag>(reader.U16()), static_cast<TiffType>(reader.U16()), reader.U32()};
    std::ranges::copy(reader.Take(entry.field.size()), entry.field.begin());
  }
  return kOk;
}

const TiffDirEntry* CTiffDirectory::FindEntry(TiffTag tag) const {
  const auto entry = std::ranges::find(entries_, tag, &TiffDirEntry::tag);
  return entry == entries_.end() ? nullptr : &*entry;
}

bool CTiffDirectory::RunsPastEnd() const {
  const uint64_t size = stream_->GetSize();
  return std::ranges::any_of(entries_, [&](const TiffDirEntry& entry) {
    const uint64_t length = uint64_t{entry.count} * TiffDirEntry::SizeOf(entry.type);
    return length > entry.field.size() &&
           !RangeFits(CByteReader(entry.field, order_).U32(), length, size);
  });
}

Bytes CTiffDirectory::ReadRange(uint64_t offset, uint64_t length, Bytes storage) const {
  const uint64_t size = stream_->GetSize();
  if (offset >= size ||
      Err_Failed(Strm_ReadRange(*stream_, offset, std::min(length, size - offset), &storage))) {
    return {};
  }
  return storage;
}

Bytes CTiffDirectory::GetBytes(TiffTag tag, size_t most) const {
  const TiffDirEntry* entry = FindEntry(tag);
  if (!entry) return {};
  const uint64_t size = TiffDirEntry::SizeOf(entry->type);
  const uint64_t wanted = std::min<uint64_t>(entry->count, most) * size;
  if (entry->count * size <= entry->field.size())
    return ToBytes(ByteSpan(entry->field).first(wanted));
  Bytes data = ReadRange(CByteReader(entry->field, order_).U32(), wanted);
  data.resize(data.size() / size * size);
  return data;
}

std::vector<double> CTiffDirectory::GetDoubles(TiffTag tag, size_t most) const {
  const TiffDirEntry* entry = FindEntry(tag);
  const Bytes data = GetBytes(tag, most);
  std::vector<double> values;
  for (CByteReader reader(data, order_); !reader.AtEnd();) {
    values.push_back(ReadNumber(reader, entry->type));
  }
  return values;
}

std::vector<uint32_t> CTiffDirectory::GetInts(TiffTag tag, size_t most) const {
  std::vector<uint32_t> values;
  for (const double value : GetDoubles(tag, most)) values.push_back(ClampCast<uint32_t>(value));
  return values;
}
