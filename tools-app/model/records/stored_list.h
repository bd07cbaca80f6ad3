#pragma once

// Lists in binary settings are chains of little-endian blocks. A block starts with the size of its
// header and the offset of the next block (0 in the last); all offsets count from the start of the
// value.

#include <functional>

#include "base/byte_writer.h"

// Calls `read` with a reader of the whole value that stands behind a block's first two fields.
// Ends at the first block that is cut, has another header size or does not lie behind its
// predecessor, and when `read` answers false.
void Set_ReadStoredList(ByteSpan value, uint32_t header_size,
                        const std::function<bool(CByteReader& block)>& read);

// UTF-16 up to a NUL; a text without one fails the reader.
WString Set_ReadStoredText(CByteReader& reader);
// Reads an offset, and the text that stands there.
WString Set_ReadReferredText(CByteReader& block);

class CStoredListWriter : public CByteWriter {
 public:
  CStoredListWriter(Bytes* value, uint32_t header_size)
      : CByteWriter(value, ByteOrder::kLittle), header_size_(header_size) {}

  void BeginBlock();
  // Leaves room for an offset and returns where; ReferHere fills in the current end.
  size_t ReserveOffset();
  void ReferHere(size_t offset_field) { Patch(offset_field, Size(), sizeof(uint32_t)); }
  void WideText(WStringView text);
  void ReferredText(size_t offset_field, WStringView text);

 private:
  uint32_t header_size_;
  size_t next_offset_field_ = 0;
};
