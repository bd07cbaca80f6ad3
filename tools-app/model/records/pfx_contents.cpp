#include "tools-app/model/records/pfx_contents.h"

#include <algorithm>
#include <optional>

#include "base/byte_reader.h"
#include "base/crypto/aes.h"
#include "base/text/unicode.h"
#include "base/win/windows.h"

#include <bcrypt.h>

namespace {

constexpr uint8_t kSequence = 0x30;
constexpr uint8_t kOctetString = 0x04;
constexpr uint8_t kInteger = 0x02;
constexpr uint8_t kObjectId = 0x06;
constexpr uint8_t kExplicit0 = 0xA0;

// Object identifiers as DER writes their contents.
constexpr uint8_t kData[] = {0x2A, 0x86, 0x48, 0x86, 0xF7, 0x0D, 0x01, 0x07, 0x01};
constexpr uint8_t kSha1[] = {0x2B, 0x0E, 0x03, 0x02, 0x1A};
constexpr uint8_t kSha256[] = {0x60, 0x86, 0x48, 0x01, 0x65, 0x03, 0x04, 0x02, 0x01};
constexpr uint8_t kKeyBag[] = {0x2A, 0x86, 0x48, 0x86, 0xF7, 0x0D, 0x01, 0x0C, 0x0A, 0x01, 0x01};
constexpr uint8_t kShroudedKeyBag[] = {0x2A, 0x86, 0x48, 0x86, 0xF7, 0x0D,
                                       0x01, 0x0C, 0x0A, 0x01, 0x02};
constexpr uint8_t kPbes2[] = {0x2A, 0x86, 0x48, 0x86, 0xF7, 0x0D, 0x01, 0x05, 0x0D};
constexpr uint8_t kPbkdf2[] = {0x2A, 0x86, 0x48, 0x86, 0xF7, 0x0D, 0x01, 0x05, 0x0C};
constexpr uint8_t kHmacSha256[] = {0x2A, 0x86, 0x48, 0x86, 0xF7, 0x0D, 0x02, 0x09};
constexpr uint8_t kAes256Cbc[] = {0x60, 0x86, 0x48, 0x01, 0x65, 0x03, 0x04, 0x01, 0x2A};
constexpr uint8_t kRsa[] = {0x2A, 0x86, 0x48, 0x86, 0xF7, 0x0D, 0x01, 0x01, 0x01};
constexpr uint8_t kEcPublicKey[] = {0x2A, 0x86, 0x48, 0xCE, 0x3D, 0x02, 0x01};
constexpr uint8_t kEd25519[] = {0x2B, 0x65, 0x70};
constexpr uint8_t kEd448[] = {0x2B, 0x65, 0x71};

// The hash block of SHA-1 and SHA-256, which the key derivation of PKCS #12 works in.
constexpr size_t kHashBlock = 64;
constexpr uint32_t kMostIterations = 10'000'000;

bool Same(ByteSpan one, ByteSpan other) { return std::ranges::equal(one, other); }

// One DER element: its tag and contents. The reader fails on a length that does not fit.
struct Element {
  uint8_t tag = 0;
  ByteSpan contents;
};

Element ReadElement(CByteReader& reader) {
  Element element{reader.U8()};
  uint64_t length = reader.U8();
  if (length & 0x80) {
    const size_t width = length & 0x7F;
    if (width == 0 || width > 4) {
      reader.Skip(reader.Remaining() + 1);  // indefinite or too long: not read
      return {};
    }
    length = reader.Unsigned(width);
  }
  element.contents = reader.Take(length);
  return element;
}

// The contents of the next element when it has the tag; empty otherwise, with the reader failed.
ByteSpan Expect(CByteReader& reader, uint8_t tag) {
  const Element element = ReadElement(reader);
  if (element.tag == tag) return element.contents;
  reader.Skip(reader.Remaining() + 1);
  return {};
}

uint64_t SmallInteger(ByteSpan contents) {
  if (contents.empty() || contents.size() > 4) return 0;
  uint64_t value = 0;
  for (const uint8_t byte : contents) value = value << 8 | byte;
  return value;
}

class CHash {
 public:
  CHash(const wchar_t* algorithm, ByteSpan secret, bool hmac) {
    ok_ = BCryptOpenAlgorithmProvider(&algorithm_, algorithm, nullptr,
                                      hmac ? BCRYPT_ALG_HANDLE_HMAC_FLAG : 0) == 0 &&
          BCryptCreateHash(algorithm_, &hash_, nullptr, 0, const_cast<uint8_t*>(secret.data()),
                           static_cast<ULONG>(secret.size()), 0) == 0;
  }
  CHash(const CHash&) = delete;
  CHash& operator=(const CHash&) = delete;
  ~CHash() {
    if (hash_) BCryptDestroyHash(hash_);
    if (algorithm_) BCryptCloseAlgorithmProvider(algorithm_, 0);
  }

  // Empty when the system lacks the algorithm.
  Bytes Of(ByteSpan data, size_t size) {
    Bytes digest(size);
    if (!ok_ ||
        BCryptHashData(hash_, const_cast<uint8_t*>(data.data()), static_cast<ULONG>(data.size()),
                       0) != 0 ||
        BCryptFinishHash(hash_, digest.data(), static_cast<ULONG>(size), 0) != 0) {
      return {};
    }
    return digest;
  }

 private:
  BCRYPT_ALG_HANDLE algorithm_ = nullptr;
  BCRYPT_HASH_HANDLE hash_ = nullptr;
  bool ok_ = false;
};

Bytes Digest(const wchar_t* algorithm, ByteSpan data, size_t size) {
  return CHash(algorithm, {}, false).Of(data, size);
}

// RFC 7292, appendix B.2, for a key of one hash: the integrity key (identifier 3).
Bytes DeriveMacKey(const wchar_t* algorithm, size_t size, ByteSpan password, ByteSpan salt,
                   uint32_t iterations) {
  Bytes input(kHashBlock, 3);
  const auto repeat = [&](ByteSpan part) {
    if (part.empty()) return;
    const size_t length = (part.size() + kHashBlock - 1) / kHashBlock * kHashBlock;
    for (size_t i = 0; i < length; ++i) input.push_back(part[i % part.size()]);
  };
  repeat(salt);
  repeat(password);
  Bytes key = Digest(algorithm, input, size);
  for (uint32_t round = 1; round < iterations && !key.empty(); ++round)
    key = Digest(algorithm, key, size);
  return key;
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

// Whether the file's integrity check holds with the password; nothing when it is not read.
std::optional<bool> CheckMac(ByteSpan auth_safe, ByteSpan mac_data, WStringView password) {
  CByteReader reader(mac_data);
  CByteReader digest_info(Expect(reader, kSequence));
  CByteReader algorithm(Expect(digest_info, kSequence));
  const ByteSpan identifier = Expect(algorithm, kObjectId);
  const ByteSpan digest = Expect(digest_info, kOctetString);
  const ByteSpan salt = Expect(reader, kOctetString);
  const uint64_t iterations = reader.AtEnd() ? 1 : SmallInteger(Expect(reader, kInteger));
  if (!reader.Ok() || !digest_info.Ok() || !algorithm.Ok() || iterations == 0 ||
      iterations > kMostIterations) {
    return std::nullopt;
  }
  const bool sha1 = Same(identifier, kSha1);
  if (!sha1 && !Same(identifier, kSha256)) return std::nullopt;
  const wchar_t* name = sha1 ? BCRYPT_SHA1_ALGORITHM : BCRYPT_SHA256_ALGORITHM;
  const size_t size = sha1 ? 20 : 32;
  const Bytes key =
      DeriveMacKey(name, size, BmpPassword(password), salt, static_cast<uint32_t>(iterations));
  if (key.empty()) return std::nullopt;
  const Bytes mac = CHash(name, key, true).Of(auth_safe, size);
  if (mac.empty()) return std::nullopt;
  return Same(mac, digest);
}

PfxContents KindOfKey(ByteSpan private_key_info) {
  CByteReader reader(private_key_info);
  Expect(reader, kInteger);
  CByteReader algorithm(Expect(reader, kSequence));
  const ByteSpan identifier = Expect(algorithm, kObjectId);
  if (!reader.Ok() || !algorithm.Ok()) return PfxContents::kUnknown;
  if (Same(identifier, kRsa)) return PfxContents::kRsaKey;
  if (Same(identifier, kEcPublicKey)) return PfxContents::kEcKey;
  if (Same(identifier, kEd25519) || Same(identifier, kEd448)) return PfxContents::kEdwardsKey;
  return PfxContents::kOtherKey;
}

// The start of a key that PBES2 with PBKDF2 and AES-256 keeps, which names its kind; other
// schemes are not looked into.
PfxContents KindOfShroudedKey(ByteSpan encrypted_info, WStringView password) {
  CByteReader reader(encrypted_info);
  CByteReader scheme(Expect(reader, kSequence));
  const ByteSpan encrypted = Expect(reader, kOctetString);
  if (!Same(Expect(scheme, kObjectId), kPbes2)) return PfxContents::kOtherKey;
  CByteReader parameters(Expect(scheme, kSequence));
  CByteReader derivation(Expect(parameters, kSequence));
  CByteReader cipher(Expect(parameters, kSequence));
  const bool pbkdf2 = Same(Expect(derivation, kObjectId), kPbkdf2);
  CByteReader pbkdf2_parameters(Expect(derivation, kSequence));
  const ByteSpan salt = Expect(pbkdf2_parameters, kOctetString);
  const uint64_t iterations = SmallInteger(Expect(pbkdf2_parameters, kInteger));
  bool sha256 = false;
  while (pbkdf2_parameters.Ok() && !pbkdf2_parameters.AtEnd()) {
    const Element element = ReadElement(pbkdf2_parameters);
    if (element.tag != kSequence) continue;  // the key length
    CByteReader prf(element.contents);
    sha256 = Same(Expect(prf, kObjectId), kHmacSha256);
  }
  const bool aes256 = Same(Expect(cipher, kObjectId), kAes256Cbc);
  const ByteSpan iv = Expect(cipher, kOctetString);
  if (!reader.Ok() || !cipher.Ok() || !pbkdf2 || !sha256 || !aes256 ||
      iv.size() != CAes::kBlockSize || encrypted.size() < 2 * CAes::kBlockSize || iterations == 0 ||
      iterations > kMostIterations) {
    return PfxContents::kOtherKey;
  }
  BCRYPT_ALG_HANDLE hmac = nullptr;
  if (BCryptOpenAlgorithmProvider(&hmac, BCRYPT_SHA256_ALGORITHM, nullptr,
                                  BCRYPT_ALG_HANDLE_HMAC_FLAG) != 0) {
    return PfxContents::kOtherKey;
  }
  std::string utf8 = Str_ToUtf8(password);
  uint8_t key[32] = {};
  const bool derived =
      BCryptDeriveKeyPBKDF2(hmac, reinterpret_cast<uint8_t*>(utf8.data()),
                            static_cast<ULONG>(utf8.size()), const_cast<uint8_t*>(salt.data()),
                            static_cast<ULONG>(salt.size()), iterations, key, sizeof(key), 0) == 0;
  BCryptCloseAlgorithmProvider(hmac, 0);
  if (!derived) return PfxContents::kOtherKey;
  CAes aes;
  aes.SetKey(key);
  aes.SetIv(iv);
  // Its first blocks hold the version and the algorithm, which is all that is read of it.
  uint8_t start[2 * CAes::kBlockSize];
  aes.DecryptCbc(encrypted.first(sizeof(start)), start);
  CByteReader info(start);
  const uint8_t tag = info.U8();
  uint8_t length = info.U8();
  if (length & 0x80) info.Skip(length & 0x7F);
  const PfxContents kind = tag == kSequence ? KindOfKey(info.Rest()) : PfxContents::kUnknown;
  return kind == PfxContents::kUnknown ? PfxContents::kOtherKey : kind;
}

}  // namespace

PfxContents Cert_ExaminePfx(ByteSpan pfx, WStringView password) {
  CByteReader file(pfx);
  CByteReader top(Expect(file, kSequence));
  Expect(top, kInteger);
  CByteReader auth_safe_info(Expect(top, kSequence));
  if (!Same(Expect(auth_safe_info, kObjectId), kData)) return PfxContents::kUnknown;
  CByteReader wrapped(Expect(auth_safe_info, kExplicit0));
  const ByteSpan auth_safe = Expect(wrapped, kOctetString);
  if (!top.Ok() || !wrapped.Ok()) return PfxContents::kUnknown;
  if (!top.AtEnd()) {
    const std::optional<bool> holds = CheckMac(auth_safe, Expect(top, kSequence), password);
    if (!holds) return PfxContents::kUnknown;
    if (!*holds) return PfxContents::kWrongPassword;
  }
  // The keys stand in contents of their own, which are not encrypted as a whole.
  CByteReader safes(auth_safe);
  CByteReader list(Expect(safes, kSequence));
  PfxContents found = PfxContents::kNoKey;
  while (list.Ok() && !list.AtEnd()) {
    CByteReader content_info(Expect(list, kSequence));
    if (!Same(Expect(content_info, kObjectId), kData)) continue;  // encrypted: certificates
    CByteReader inner(Expect(content_info, kExplicit0));
    CByteReader bags_wrapper(Expect(inner, kOctetString));
    CByteReader bags(Expect(bags_wrapper, kSequence));
    while (bags.Ok() && !bags.AtEnd()) {
      CByteReader bag(Expect(bags, kSequence));
      const ByteSpan identifier = Expect(bag, kObjectId);
      CByteReader value(Expect(bag, kExplicit0));
      const ByteSpan key = Expect(value, kSequence);
      if (!value.Ok()) continue;
      if (Same(identifier, kKeyBag)) found = KindOfKey(key);
      if (Same(identifier, kShroudedKeyBag)) found = KindOfShroudedKey(key, password);
      if (found != PfxContents::kNoKey) return found;
    }
  }
  return list.Ok() ? found : PfxContents::kUnknown;
}
