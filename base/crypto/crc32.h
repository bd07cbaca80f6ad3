#pragma once

#include "base/types.h"

// The checksum of PNG and zlib, continued from `crc` (0 at the start).
uint32_t Crypt_Crc32(uint32_t crc, ByteSpan data);
