#include <cstdlib>

#include "base/crypto/pfx_key.h"
#include "base/crypto/pfx_walk.h"

namespace {

// Stands in for the system's hashes and ciphers. The first byte of a part says how it opens, and
// the rest is what it opens to, so that the walk goes on into what a password would open.
class CFakeCrypto : public IPfxCrypto {
 public:
  std::optional<bool> CheckMac(const PfxMac& mac, ByteSpan) override {
    if (mac.digest.empty()) return std::nullopt;
    return mac.digest[0] % 2 == 0;
  }

  PfxOpened Decrypt(const PfxEncryption& encryption, ByteSpan encrypted, Bytes* plain) override {
    if (encryption.key_size == 0 || encryption.iterations == 0) std::abort();
    if (encrypted.empty() || encrypted[0] % 3 == 0) return PfxOpened::kFailed;
    if (encrypted[0] % 3 == 1) return PfxOpened::kUnknown;
    plain->assign(encrypted.begin() + 1, encrypted.end());
    return PfxOpened::kOpened;
  }
};

}  // namespace

// A file that does not read whole gives nothing. Every key that it gives is read as the signing
// reads it, and an RSA key blob holds the numbers that its length says.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CFakeCrypto crypto;
  const PfxParts parts = Pfx_Walk({data, size}, crypto);
  if (parts.reading != PfxReading::kRead && (!parts.keys.empty() || !parts.certificates.empty()))
    std::abort();
  for (const Bytes& key : parts.keys) Pfx_ReadKey(key);
  const PfxKey key = Pfx_ReadKey({data, size});
  if (!key.blob.empty()) {
    if (key.kind != PfxKeyKind::kRsa || key.blob.size() < 20) std::abort();
    const size_t bits = key.blob[12] | key.blob[13] << 8 | key.blob[14] << 16 | key.blob[15] << 24;
    if (bits % 16 != 0 || key.blob.size() != 20 + bits / 8 * 9 / 2) std::abort();
  }
  return 0;
}
