#pragma once

#include <vector>

#include "base/types.h"

// What reading a PKCS #12 certificate file with a password found.
enum class PfxReading {
  kRead,
  kNotPfx,             // not laid out as a certificate file
  kWrongPassword,      // neither its integrity check nor any encrypted part opens with the password
  kDamaged,            // the password opens it, but its integrity check or one of its parts fails
  kUnknownProtection,  // a part is encrypted in a way that is not read here
};

// The certificates (DER) and private keys (PKCS #8 PrivateKeyInfo) of a file, in its order.
struct PfxParts {
  PfxReading reading = PfxReading::kNotPfx;
  std::vector<Bytes> certificates;
  std::vector<Bytes> keys;
};

// Reads the whole file: its integrity check when it has one, and every part that it encrypts,
// so that a damaged file is told from a wrong password.
PfxParts Pfx_Read(ByteSpan file, WStringView password);

enum class PfxKeyKind { kRsa, kEc, kEdwards, kOther };

// A private key of a file; for RSA, as the system's providers import it (a PRIVATEKEYBLOB),
// empty when its numbers do not fit that form.
struct PfxKey {
  PfxKeyKind kind = PfxKeyKind::kOther;
  Bytes blob;
};

PfxKey Pfx_ReadKey(ByteSpan private_key_info);
