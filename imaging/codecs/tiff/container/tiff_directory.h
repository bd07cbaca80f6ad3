#pragma once

#include <array>
#include <optional>

#include "base/byte_reader.h"
#include "base/io/stream.h"
#include "imaging/codecs/tiff/tiff_constants.h"

struct TiffDirEntry {
  static constexpr size_t kSize = 12;

  static size_t SizeOf(TiffType type);

  TiffTag tag;
  TiffType type;
  uint32_t count;
  // In the file's byte order: the values, if they fit, or else their offset.
  std::array<uint8_t, 4> field;
};

// The entries of one image file directory. Values are read from the stream on request; as many
// are delivered as the file holds, and none for an absent tag.
class CTiffDirectory {
 public:
  CTiffDirectory(CStream& stream, ByteOrder order) : stream_(&stream), order_(order) {}

  ErrCode Load(uint32_t offset);
  // The bytes of the count and the entries, which the link to the next directory follows.
  size_t Size() const { return 2 + entries_.size() * TiffDirEntry::kSize; }

  CStream& Stream() const { return *stream_; }
  ByteOrder Order() const { return order_; }
  const TiffDirEntry* FindEntry(TiffTag tag) const;
  // Whether the values of an entry run past the end of the file, so that fewer are delivered
  // than it counts.
  bool RunsPastEnd() const;

  // The first value.
  template <typename T = uint32_t>
  T GetInt(TiffTag tag, std::type_identity_t<T> fallback) const {
    const std::vector<uint32_t> values = GetInts(tag, 1);
    return values.empty() ? fallback : static_cast<T>(values[0]);
  }
  std::vector<uint32_t> GetInts(TiffTag tag, size_t most) const;
  // Of any numeric type.
  std::vector<double> GetDoubles(TiffTag tag, size_t most) const;
  // The first `most` values as they are stored.
  Bytes GetBytes(TiffTag tag, size_t most) const;

  // What the file holds of this range.
  // The result reuses the memory of `storage`.
  Bytes ReadRange(uint64_t offset, uint64_t length, Bytes storage = {}) const;

 private:
  CStream* stream_;
  ByteOrder order_;
  std::vector<TiffDirEntry> entries_;
};
