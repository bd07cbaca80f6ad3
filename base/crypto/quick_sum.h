#pragma once

#include "base/types.h"

// A 64-bit checksum that tells bytes read again from the ones read first, in one pass of about a
// byte a cycle per lane: of no use against a chosen change, and never written anywhere, so it may
// differ between builds. A change within one of the 8-byte words counted from the start always
// changes it.
uint64_t Crypt_QuickSum(ByteSpan data);
