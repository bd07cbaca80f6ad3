#include "base/bit_io.h"

void Codec_ReverseBits(MutableByteSpan data) {
  for (uint8_t& byte : data) {
    unsigned bits = (byte & 0x55) << 1 | (byte >> 1 & 0x55);
    bits = (bits & 0x33) << 2 | (bits >> 2 & 0x33);
    byte = static_cast<uint8_t>(bits << 4 | bits >> 4);
  }
}
