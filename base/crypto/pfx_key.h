#pragma once

#include "base/types.h"

enum class PfxKeyKind { kRsa, kEc, kEdwards, kOther };

// A private key of a certificate file; for RSA, as the system's providers import it (a
// PRIVATEKEYBLOB), empty when its numbers do not fit that form.
struct PfxKey {
  PfxKeyKind kind = PfxKeyKind::kOther;
  Bytes blob;
};

PfxKey Pfx_ReadKey(ByteSpan private_key_info);
