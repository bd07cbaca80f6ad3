#pragma once

#include <map>

#include "base/byte_writer.h"
#include "imaging/codecs/tiff/tiff_constants.h"

// Collects the entries of a new directory.
class CTiffDirectoryBuilder {
 public:
  explicit CTiffDirectoryBuilder(ByteOrder order) : order_(order) {}

  // A RATIONAL takes two numbers for each value.
  void Set(TiffTag tag, TiffType type, const std::vector<uint32_t>& numbers);
  void SetShort(TiffTag tag, auto value) {
    Set(tag, TiffType::kShort, {static_cast<uint32_t>(value)});
  }
  void SetLong(TiffTag tag, uint32_t value) { Set(tag, TiffType::kLong, {value}); }
  void SetBytes(TiffTag tag, TiffType type, ByteSpan bytes) {
    entries_[tag] = {type, ToBytes(bytes)};
  }

  // The long values and then the directory, without a successor, for a place at the even offset
  // `start`.
  Bytes Build(uint64_t start, uint64_t* directory_offset) const;

 private:
  struct Values {
    TiffType type;
    Bytes bytes;
  };

  ByteOrder order_;
  std::map<TiffTag, Values> entries_;
};
