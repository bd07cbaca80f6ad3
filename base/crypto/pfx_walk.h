#pragma once

#include <optional>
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

enum class PfxHash { kSha1, kSha256 };

// The file's integrity check: an HMAC of its authenticated safe, keyed by the password as
// PKCS #12 derives a key.
struct PfxMac {
  PfxHash hash = PfxHash::kSha1;
  ByteSpan digest;
  ByteSpan salt;
  uint32_t iterations = 1;
};

enum class PfxScheme {
  kPkcs12,  // PKCS #12's own, keyed by SHA-1 and the password in UTF-16
  kPbes2,   // PBKDF2, keyed by the password in UTF-8
};
enum class PfxCipher { kTripleDes, kRc2, kAes };

// How a part is encrypted, as far as its parameters say.
struct PfxEncryption {
  PfxScheme scheme = PfxScheme::kPkcs12;
  PfxCipher cipher = PfxCipher::kTripleDes;
  size_t key_size = 0;
  // The hash of PBKDF2's HMAC; always SHA-1 for the scheme of PKCS #12.
  PfxHash hash = PfxHash::kSha1;
  ByteSpan salt;
  uint32_t iterations = 1;
  // Given by PBES2 alone; the scheme of PKCS #12 derives it from the password.
  ByteSpan iv;
};

enum class PfxOpened { kOpened, kFailed, kUnknown };

// The hashes and ciphers that the reading asks for, with the password; the system gives them.
class IPfxCrypto {
 public:
  virtual ~IPfxCrypto() = default;
  // Nothing when the check cannot be made here.
  virtual std::optional<bool> CheckMac(const PfxMac& mac, ByteSpan auth_safe) = 0;
  // The plain bytes, less their padding, when the part opens.
  virtual PfxOpened Decrypt(const PfxEncryption& encryption, ByteSpan encrypted, Bytes* plain) = 0;
};

// Reads the whole file: its integrity check when it has one, and every part that it encrypts,
// so that a damaged file is told from a wrong password.
PfxParts Pfx_Walk(ByteSpan file, IPfxCrypto& crypto);
