#pragma once

#include "base/crypto/pfx_key.h"
#include "base/crypto/pfx_walk.h"
#include "base/types.h"

// Reads a certificate file with the system's hashes and ciphers.
PfxParts Pfx_Read(ByteSpan file, WStringView password);
