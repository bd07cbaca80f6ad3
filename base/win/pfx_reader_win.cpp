#include "base/win/pfx_reader.h"

#include <algorithm>
#include <optional>

#include "base/crypto/aes.h"
#include "base/text/unicode.h"
#include "base/win/windows.h"

#include <bcrypt.h>
#include <wincrypt.h>

namespace {

// The hash block of SHA-1 and SHA-256, which the key derivation of PKCS #12 works in.
constexpr size_t kHashBlock = 64;
constexpr size_t kLegacyBlock = 8;

bool Same(ByteSpan one, ByteSpan other) { return std::ranges::equal(one, other); }

struct HashKind {
  const wchar_t* name;
  size_t size;
};
constexpr HashKind kSha1Hash{BCRYPT_SHA1_ALGORITHM, 20};
constexpr HashKind kSha256Hash{BCRYPT_SHA256_ALGORITHM, 32};

const HashKind& KindOf(PfxHash hash) { return hash == PfxHash::kSha1 ? kSha1Hash : kSha256Hash; }

// A digest, or an HMAC when a secret is given; empty when the system lacks the algorithm.
Bytes Digest(const HashKind& kind, ByteSpan data, std::optional<ByteSpan> secret = std::nullopt) {
  BCRYPT_ALG_HANDLE algorithm = nullptr;
  if (BCryptOpenAlgorithmProvider(&algorithm, kind.name, nullptr,
                                  secret ? BCRYPT_ALG_HANDLE_HMAC_FLAG : 0) != 0)
    return {};
  Bytes digest(kind.size);
  BCRYPT_HASH_HANDLE hash = nullptr;
  const bool made = BCryptCreateHash(algorithm, &hash, nullptr, 0,
                                     secret ? const_cast<uint8_t*>(secret->data()) : nullptr,
                                     secret ? static_cast<ULONG>(secret->size()) : 0, 0) == 0;
  const bool done =
      made &&
      BCryptHashData(hash, const_cast<uint8_t*>(data.data()), static_cast<ULONG>(data.size()), 0) ==
          0 &&
      BCryptFinishHash(hash, digest.data(), static_cast<ULONG>(digest.size()), 0) == 0;
  if (hash) BCryptDestroyHash(hash);
  BCryptCloseAlgorithmProvider(algorithm, 0);
  return done ? digest : Bytes();
}

// The password as PKCS #12 hashes it: UTF-16, high byte first, with a closing zero.
Bytes BmpPassword(WStringView password) {
  Bytes bytes;
  for (const WChar character : password) {
    bytes.push_back(static_cast<uint8_t>(character >> 8));
    bytes.push_back(static_cast<uint8_t>(character));
  }
  bytes.insert(bytes.end(), {0, 0});
  return bytes;
}

enum class KeyPurpose : uint8_t { kCipherKey = 1, kCipherIv = 2, kMacKey = 3 };

// RFC 7292, appendix B.2.
Bytes DeriveLegacy(const HashKind& kind, KeyPurpose purpose, ByteSpan password, ByteSpan salt,
                   uint32_t iterations, size_t size) {
  Bytes input;
  for (const ByteSpan part : {salt, password}) {
    if (part.empty()) continue;
    const size_t length = (part.size() + kHashBlock - 1) / kHashBlock * kHashBlock;
    for (size_t i = 0; i < length; ++i) input.push_back(part[i % part.size()]);
  }
  Bytes output;
  while (output.size() < size) {
    Bytes data(kHashBlock, static_cast<uint8_t>(purpose));
    AppendBytes(&data, input);
    Bytes hash = Digest(kind, data);
    for (uint32_t round = 1; round < iterations && !hash.empty(); ++round)
      hash = Digest(kind, hash);
    if (hash.empty()) return {};
    AppendBytes(&output, hash);
    for (size_t block = 0; block < input.size(); block += kHashBlock) {
      unsigned carry = 1;
      for (size_t i = kHashBlock; i-- > 0; carry >>= 8) {
        carry += input[block + i] + hash[i % hash.size()];
        input[block + i] = static_cast<uint8_t>(carry);
      }
    }
  }
  output.resize(size);
  return output;
}

// Takes off the padding of PKCS #5 in place; false when it is not there.
bool Unpad(Bytes* data, size_t block) {
  if (data->empty() || data->size() % block != 0) return false;
  const uint8_t count = data->back();
  if (count == 0 || count > block) return false;
  if (!std::all_of(data->end() - count, data->end(), [&](uint8_t byte) { return byte == count; }))
    return false;
  data->resize(data->size() - count);
  return true;
}

PfxOpened DecryptAes(ByteSpan key, ByteSpan iv, ByteSpan encrypted, Bytes* plain) {
  CAes aes;
  if (!aes.SetKey(key) || iv.size() != CAes::kBlockSize) return PfxOpened::kUnknown;
  if (encrypted.empty() || encrypted.size() % CAes::kBlockSize != 0) return PfxOpened::kFailed;
  aes.SetIv(iv);
  plain->resize(encrypted.size());
  aes.DecryptCbc(encrypted, plain->data());
  return Unpad(plain, CAes::kBlockSize) ? PfxOpened::kOpened : PfxOpened::kFailed;
}

// Triple DES and RC2, which the system's provider holds.
PfxOpened DecryptLegacy(ALG_ID algorithm, ByteSpan key, DWORD effective_bits, ByteSpan iv,
                        ByteSpan encrypted, Bytes* plain) {
  if (encrypted.empty() || encrypted.size() % kLegacyBlock != 0 || iv.size() != kLegacyBlock)
    return PfxOpened::kFailed;
  HCRYPTPROV provider = 0;
  if (!CryptAcquireContextW(&provider, nullptr, MS_ENHANCED_PROV_W, PROV_RSA_FULL,
                            CRYPT_VERIFYCONTEXT))
    return PfxOpened::kUnknown;
  Bytes blob(sizeof(BLOBHEADER) + sizeof(DWORD));
  *reinterpret_cast<BLOBHEADER*>(blob.data()) = {PLAINTEXTKEYBLOB, CUR_BLOB_VERSION, 0, algorithm};
  *reinterpret_cast<DWORD*>(blob.data() + sizeof(BLOBHEADER)) = static_cast<DWORD>(key.size());
  AppendBytes(&blob, key);
  HCRYPTKEY handle = 0;
  PfxOpened result = PfxOpened::kUnknown;
  if (CryptImportKey(provider, blob.data(), static_cast<DWORD>(blob.size()), 0, CRYPT_NO_SALT,
                     &handle)) {
    // A short key gets no salt of the provider's own: the scheme's key is all of it.
    CRYPT_INTEGER_BLOB no_salt{};
    const bool salt = !effective_bits ||
                      CryptSetKeyParam(handle, KP_SALT_EX, reinterpret_cast<BYTE*>(&no_salt), 0);
    const bool bits =
        !effective_bits ||
        CryptSetKeyParam(handle, KP_EFFECTIVE_KEYLEN, reinterpret_cast<BYTE*>(&effective_bits), 0);
    const bool set = salt && bits && CryptSetKeyParam(handle, KP_IV, iv.data(), 0);
    plain->assign(encrypted.begin(), encrypted.end());
    DWORD size = static_cast<DWORD>(plain->size());
    if (set) {
      result = CryptDecrypt(handle, 0, TRUE, 0, plain->data(), &size) ? PfxOpened::kOpened
                                                                      : PfxOpened::kFailed;
      plain->resize(size);
    }
    CryptDestroyKey(handle);
  }
  SecureZeroMemory(blob.data(), blob.size());
  CryptReleaseContext(provider, 0);
  return result;
}

class CSystemPfxCrypto : public IPfxCrypto {
 public:
  explicit CSystemPfxCrypto(WStringView password) : password_(password) {}

  std::optional<bool> CheckMac(const PfxMac& mac, ByteSpan auth_safe) override {
    const HashKind& kind = KindOf(mac.hash);
    const Bytes key = DeriveLegacy(kind, KeyPurpose::kMacKey, BmpPassword(password_), mac.salt,
                                   mac.iterations, kind.size);
    if (key.empty()) return std::nullopt;
    const Bytes digest = Digest(kind, auth_safe, ByteSpan(key));
    if (digest.empty()) return std::nullopt;
    return Same(digest, mac.digest);
  }

  PfxOpened Decrypt(const PfxEncryption& encryption, ByteSpan encrypted, Bytes* plain) override {
    return encryption.scheme == PfxScheme::kPbes2 ? DecryptPbes2(encryption, encrypted, plain)
                                                  : DecryptPkcs12(encryption, encrypted, plain);
  }

 private:
  PfxOpened DecryptPkcs12(const PfxEncryption& encryption, ByteSpan encrypted, Bytes* plain) {
    const Bytes bmp = BmpPassword(password_);
    Bytes key = DeriveLegacy(kSha1Hash, KeyPurpose::kCipherKey, bmp, encryption.salt,
                             encryption.iterations, encryption.key_size);
    const Bytes iv = DeriveLegacy(kSha1Hash, KeyPurpose::kCipherIv, bmp, encryption.salt,
                                  encryption.iterations, kLegacyBlock);
    if (key.empty() || iv.empty()) return PfxOpened::kUnknown;
    const bool triple_des = encryption.cipher == PfxCipher::kTripleDes;
    const PfxOpened opened = DecryptLegacy(
        triple_des ? CALG_3DES : CALG_RC2, key,
        triple_des ? 0 : static_cast<DWORD>(encryption.key_size * 8), iv, encrypted, plain);
    SecureZeroMemory(key.data(), key.size());
    return opened;
  }

  PfxOpened DecryptPbes2(const PfxEncryption& encryption, ByteSpan encrypted, Bytes* plain) {
    BCRYPT_ALG_HANDLE hmac = nullptr;
    if (BCryptOpenAlgorithmProvider(&hmac, KindOf(encryption.hash).name, nullptr,
                                    BCRYPT_ALG_HANDLE_HMAC_FLAG) != 0)
      return PfxOpened::kUnknown;
    std::string utf8 = Str_ToUtf8(password_);
    Bytes key(encryption.key_size);
    const bool derived =
        BCryptDeriveKeyPBKDF2(hmac, reinterpret_cast<uint8_t*>(utf8.data()),
                              static_cast<ULONG>(utf8.size()),
                              const_cast<uint8_t*>(encryption.salt.data()),
                              static_cast<ULONG>(encryption.salt.size()), encryption.iterations,
                              key.data(), static_cast<ULONG>(key.size()), 0) == 0;
    BCryptCloseAlgorithmProvider(hmac, 0);
    SecureZeroMemory(utf8.data(), utf8.size());
    if (!derived) return PfxOpened::kUnknown;
    const PfxOpened opened = encryption.cipher == PfxCipher::kTripleDes
                                 ? DecryptLegacy(CALG_3DES, key, 0, encryption.iv, encrypted, plain)
                                 : DecryptAes(key, encryption.iv, encrypted, plain);
    SecureZeroMemory(key.data(), key.size());
    return opened;
  }

  WStringView password_;
};

// The key blob that the portable reader writes is the one the system's providers take.
static_assert(PRIVATEKEYBLOB == 7 && CUR_BLOB_VERSION == 2 && CALG_RSA_KEYX == 0xA400);
static_assert(sizeof(BLOBHEADER) + sizeof(RSAPUBKEY) == 20);

}  // namespace

PfxParts Pfx_Read(ByteSpan file, WStringView password) {
  CSystemPfxCrypto crypto(password);
  return Pfx_Walk(file, crypto);
}
