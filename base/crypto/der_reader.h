#pragma once

#include "base/byte_reader.h"
#include "base/types.h"

// The DER (X.690) elements that certificate files are made of, read from a CByteReader whose
// failure marks every fault of their layout.

inline constexpr uint8_t kDerInteger = 0x02;
inline constexpr uint8_t kDerOctetString = 0x04;
inline constexpr uint8_t kDerObjectId = 0x06;
inline constexpr uint8_t kDerSequence = 0x30;
inline constexpr uint8_t kDerImplicit0 = 0x80;
inline constexpr uint8_t kDerExplicit0 = 0xA0;

struct DerElement {
  uint8_t tag = 0;
  ByteSpan contents;
};

// Leaves the reader failed.
inline void Der_Spoil(CByteReader& reader) { reader.Skip(reader.Remaining() + 1); }

// One element. The reader fails on a length that does not fit, or an indefinite one.
inline DerElement Der_ReadElement(CByteReader& reader) {
  DerElement element{reader.U8()};
  uint64_t length = reader.U8();
  if (length & 0x80) {
    const size_t width = length & 0x7F;
    if (width == 0 || width > 4) {
      Der_Spoil(reader);
      return {};
    }
    length = reader.Unsigned(width);
  }
  element.contents = reader.Take(length);
  return element;
}

// The contents of the next element when it has the tag; empty otherwise, with the reader failed.
inline ByteSpan Der_Expect(CByteReader& reader, uint8_t tag) {
  const DerElement element = Der_ReadElement(reader);
  if (element.tag == tag) return element.contents;
  Der_Spoil(reader);
  return {};
}

// An integer of at most four bytes, as counts and versions are; 0 for a longer one.
inline uint64_t Der_SmallInteger(ByteSpan contents) {
  if (contents.empty() || contents.size() > 4) return 0;
  uint64_t value = 0;
  for (const uint8_t byte : contents) value = value << 8 | byte;
  return value;
}

// Whether the bytes are one whole sequence, as decrypted parts are.
inline bool Der_IsWholeSequence(ByteSpan bytes) {
  CByteReader reader(bytes);
  Der_Expect(reader, kDerSequence);
  return reader.Ok() && reader.AtEnd();
}
