#pragma once

#include "base/byte_reader.h"
#include "base/checked_math.h"
#include "base/types.h"

// A record's bytes with its fields read at the offsets that the format gives, counted from the
// record's start; a field past the end reads as 0, so a size is always held against Holds first.
class CMetafileRecordFields {
 public:
  explicit CMetafileRecordFields(ByteSpan bytes) : bytes_(bytes) {}

  size_t Size() const { return bytes_.size(); }
  bool Holds(uint64_t offset, uint64_t length) const {
    return RangeFits(offset, length, bytes_.size());
  }
  ByteSpan Span(uint64_t offset, uint64_t length) const {
    return Holds(offset, length) ? bytes_.subspan(offset, length) : ByteSpan();
  }
  uint32_t U32(size_t offset) const { return At(offset).U32(); }
  uint16_t U16(size_t offset) const { return At(offset).U16(); }
  int16_t I16(size_t offset) const { return At(offset).I16(); }

 private:
  CByteReader At(size_t offset) const {
    CByteReader reader(bytes_, ByteOrder::kLittle);
    reader.Seek(offset);
    return reader;
  }

  ByteSpan bytes_;
};
