#include "tools-app/model/records/stored_list.h"

void Set_ReadStoredList(ByteSpan value, uint32_t header_size,
                        const std::function<bool(CByteReader& block)>& read) {
  for (uint64_t offset = 0; RangeFits(offset, header_size, value.size());) {
    CByteReader block(value, ByteOrder::kLittle);
    block.Seek(offset);
    if (block.U32() != header_size) return;
    const uint32_t next = block.U32();
    if (!read(block) || next <= offset) return;
    offset = next;
  }
}

WString Set_ReadStoredText(CByteReader& reader) {
  WString text;
  while (const WChar character = reader.U16()) text += character;
  return text;
}

WString Set_ReadReferredText(CByteReader& block) {
  const uint32_t offset = block.U32();
  const size_t position = block.Position();
  block.Seek(offset);
  WString text = Set_ReadStoredText(block);
  block.Seek(position);
  return text;
}

void CStoredListWriter::BeginBlock() {
  if (next_offset_field_ != 0) ReferHere(next_offset_field_);
  U32(header_size_);
  next_offset_field_ = ReserveOffset();
}

size_t CStoredListWriter::ReserveOffset() {
  U32(0);
  return Size() - sizeof(uint32_t);
}

void CStoredListWriter::WideText(WStringView text) {
  for (const WChar character : text) U16(character);
  U16(0);
}

void CStoredListWriter::ReferredText(size_t offset_field, WStringView text) {
  ReferHere(offset_field);
  WideText(text);
}
