#include "base/crypto/crc32.h"

#include <zlib.h>

uint32_t Crypt_Crc32(uint32_t crc, ByteSpan data) {
  return data.empty() ? crc : static_cast<uint32_t>(crc32_z(crc, data.data(), data.size()));
}
