#include "base/win/pfx_reader.h"

#include <algorithm>
#include <optional>

#include "base/byte_reader.h"
#include "base/crypto/aes.h"
#include "base/text/unicode.h"
#include "base/win/windows.h"

#include <bcrypt.h>
#include <wincrypt.h>

namespace {

constexpr uint8_t kInteger = 0x02;
constexpr uint8_t kOctetString = 0x04;
constexpr uint8_t kObjectId = 0x06;
constexpr uint8_t kSequence = 0x30;
constexpr uint8_t kImplicit0 = 0x80;
constexpr uint8_t kExplicit0 = 0xA0;

// Object identifiers as DER writes their contents.
constexpr uint8_t kData[] = {0x2A, 0x86, 0x48, 0x86, 0xF7, 0x0D, 0x01, 0x07, 0x01};
constexpr uint8_t kEncryptedData[] = {0x2A, 0x86, 0x48, 0x86, 0xF7, 0x0D, 0x01, 0x07, 0x06};
constexpr uint8_t kSha1[] = {0x2B, 0x0E, 0x03, 0x02, 0x1A};
constexpr uint8_t kSha256[] = {0x60, 0x86, 0x48, 0x01, 0x65, 0x03, 0x04, 0x02, 0x01};
constexpr uint8_t kKeyBag[] = {0x2A, 0x86, 0x48, 0x86, 0xF7, 0x0D, 0x01, 0x0C, 0x0A, 0x01, 0x01};
constexpr uint8_t kShroudedKeyBag[] = {0x2A, 0x86, 0x48, 0x86, 0xF7, 0x0D,
                                       0x01, 0x0C, 0x0A, 0x01, 0x02};
constexpr uint8_t kCertBag[] = {0x2A, 0x86, 0x48, 0x86, 0xF7, 0x0D, 0x01, 0x0C, 0x0A, 0x01, 0x03};
constexpr uint8_t kContentsBag[] = {0x2A, 0x86, 0x48, 0x86, 0xF7, 0x0D,
                                    0x01, 0x0C, 0x0A, 0x01, 0x06};
constexpr uint8_t kX509Certificate[] = {0x2A, 0x86, 0x48, 0x86, 0xF7, 0x0D, 0x01, 0x09, 0x16, 0x01};
constexpr uint8_t kPbeSha1TripleDes[] = {0x2A, 0x86, 0x48, 0x86, 0xF7,
                                         0x0D, 0x01, 0x0C, 0x01, 0x03};
constexpr uint8_t kPbeSha1Rc2[] = {0x2A, 0x86, 0x48, 0x86, 0xF7, 0x0D, 0x01, 0x0C, 0x01, 0x05};
constexpr uint8_t kPbeSha1Rc2Short[] = {0x2A, 0x86, 0x48, 0x86, 0xF7, 0x0D, 0x01, 0x0C, 0x01, 0x06};
constexpr uint8_t kPbes2[] = {0x2A, 0x86, 0x48, 0x86, 0xF7, 0x0D, 0x01, 0x05, 0x0D};
constexpr uint8_t kPbkdf2[] = {0x2A, 0x86, 0x48, 0x86, 0xF7, 0x0D, 0x01, 0x05, 0x0C};
constexpr uint8_t kHmacSha1[] = {0x2A, 0x86, 0x48, 0x86, 0xF7, 0x0D, 0x02, 0x07};
constexpr uint8_t kHmacSha256[] = {0x2A, 0x86, 0x48, 0x86, 0xF7, 0x0D, 0x02, 0x09};
constexpr uint8_t kAes128Cbc[] = {0x60, 0x86, 0x48, 0x01, 0x65, 0x03, 0x04, 0x01, 0x02};
constexpr uint8_t kAes192Cbc[] = {0x60, 0x86, 0x48, 0x01, 0x65, 0x03, 0x04, 0x01, 0x16};
constexpr uint8_t kAes256Cbc[] = {0x60, 0x86, 0x48, 0x01, 0x65, 0x03, 0x04, 0x01, 0x2A};
constexpr uint8_t kRsa[] = {0x2A, 0x86, 0x48, 0x86, 0xF7, 0x0D, 0x01, 0x01, 0x01};
constexpr uint8_t kEcPublicKey[] = {0x2A, 0x86, 0x48, 0xCE, 0x3D, 0x02, 0x01};
constexpr uint8_t kEd25519[] = {0x2B, 0x65, 0x70};
constexpr uint8_t kEd448[] = {0x2B, 0x65, 0x71};
constexpr uint8_t kTripleDesCbc[] = {0x2A, 0x86, 0x48, 0x86, 0xF7, 0x0D, 0x03, 0x07};

// The hash block of SHA-1 and SHA-256, which the key derivation of PKCS #12 works in.
constexpr size_t kHashBlock = 64;
constexpr size_t kLegacyBlock = 8;
constexpr uint32_t kMostIterations = 10'000'000;
// Safe contents within safe contents; deeper ones are not met.
constexpr int kMostDepth = 4;

bool Same(ByteSpan one, ByteSpan other) { return std::ranges::equal(one, other); }

// Leaves the reader failed.
void Spoil(CByteReader& reader) { reader.Skip(reader.Remaining() + 1); }

struct Element {
  uint8_t tag = 0;
  ByteSpan contents;
};

// One DER element. The reader fails on a length that does not fit, or an indefinite one.
Element ReadElement(CByteReader& reader) {
  Element element{reader.U8()};
  uint64_t length = reader.U8();
  if (length & 0x80) {
    const size_t width = length & 0x7F;
    if (width == 0 || width > 4) {
      Spoil(reader);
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
  Spoil(reader);
  return {};
}

uint64_t SmallInteger(ByteSpan contents) {
  if (contents.empty() || contents.size() > 4) return 0;
  uint64_t value = 0;
  for (const uint8_t byte : contents) value = value << 8 | byte;
  return value;
}

struct HashKind {
  const wchar_t* name;
  size_t size;
};
constexpr HashKind kSha1Hash{BCRYPT_SHA1_ALGORITHM, 20};
constexpr HashKind kSha256Hash{BCRYPT_SHA256_ALGORITHM, 32};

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
      iterations > kMostIterations)
    return std::nullopt;
  const bool sha1 = Same(identifier, kSha1);
  if (!sha1 && !Same(identifier, kSha256)) return std::nullopt;
  const HashKind& kind = sha1 ? kSha1Hash : kSha256Hash;
  const Bytes key = DeriveLegacy(kind, KeyPurpose::kMacKey, BmpPassword(password), salt,
                                 static_cast<uint32_t>(iterations), kind.size);
  if (key.empty()) return std::nullopt;
  const Bytes mac = Digest(kind, auth_safe, ByteSpan(key));
  if (mac.empty()) return std::nullopt;
  return Same(mac, digest);
}

enum class Opened { kOpened, kFailed, kUnknown };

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

Opened DecryptAes(ByteSpan key, ByteSpan iv, ByteSpan encrypted, Bytes* plain) {
  CAes aes;
  if (!aes.SetKey(key) || iv.size() != CAes::kBlockSize) return Opened::kUnknown;
  if (encrypted.empty() || encrypted.size() % CAes::kBlockSize != 0) return Opened::kFailed;
  aes.SetIv(iv);
  plain->resize(encrypted.size());
  aes.DecryptCbc(encrypted, plain->data());
  return Unpad(plain, CAes::kBlockSize) ? Opened::kOpened : Opened::kFailed;
}

// Triple DES and RC2, which the system's provider holds.
Opened DecryptLegacy(ALG_ID algorithm, ByteSpan key, DWORD effective_bits, ByteSpan iv,
                     ByteSpan encrypted, Bytes* plain) {
  if (encrypted.empty() || encrypted.size() % kLegacyBlock != 0 || iv.size() != kLegacyBlock)
    return Opened::kFailed;
  HCRYPTPROV provider = 0;
  if (!CryptAcquireContextW(&provider, nullptr, MS_ENHANCED_PROV_W, PROV_RSA_FULL,
                            CRYPT_VERIFYCONTEXT))
    return Opened::kUnknown;
  Bytes blob(sizeof(BLOBHEADER) + sizeof(DWORD));
  *reinterpret_cast<BLOBHEADER*>(blob.data()) = {PLAINTEXTKEYBLOB, CUR_BLOB_VERSION, 0, algorithm};
  *reinterpret_cast<DWORD*>(blob.data() + sizeof(BLOBHEADER)) = static_cast<DWORD>(key.size());
  AppendBytes(&blob, key);
  HCRYPTKEY handle = 0;
  Opened result = Opened::kUnknown;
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
      result = CryptDecrypt(handle, 0, TRUE, 0, plain->data(), &size) ? Opened::kOpened
                                                                      : Opened::kFailed;
      plain->resize(size);
    }
    CryptDestroyKey(handle);
  }
  SecureZeroMemory(blob.data(), blob.size());
  CryptReleaseContext(provider, 0);
  return result;
}

// PKCS #12's own schemes, keyed by SHA-1 and the password in UTF-16.
Opened DecryptPkcs12(ByteSpan identifier, ByteSpan parameters, ByteSpan encrypted,
                     WStringView password, Bytes* plain) {
  CByteReader reader(parameters);
  const ByteSpan salt = Expect(reader, kOctetString);
  const uint64_t iterations = SmallInteger(Expect(reader, kInteger));
  if (!reader.Ok() || iterations == 0 || iterations > kMostIterations) return Opened::kUnknown;
  const bool triple_des = Same(identifier, kPbeSha1TripleDes);
  const size_t key_size = triple_des ? 24 : Same(identifier, kPbeSha1Rc2) ? 16 : 5;
  const Bytes bmp = BmpPassword(password);
  const auto rounds = static_cast<uint32_t>(iterations);
  Bytes key = DeriveLegacy(kSha1Hash, KeyPurpose::kCipherKey, bmp, salt, rounds, key_size);
  const Bytes iv = DeriveLegacy(kSha1Hash, KeyPurpose::kCipherIv, bmp, salt, rounds, kLegacyBlock);
  if (key.empty() || iv.empty()) return Opened::kUnknown;
  const Opened opened =
      DecryptLegacy(triple_des ? CALG_3DES : CALG_RC2, key,
                    triple_des ? 0 : static_cast<DWORD>(key_size * 8), iv, encrypted, plain);
  SecureZeroMemory(key.data(), key.size());
  return opened;
}

// PBES2 with PBKDF2, keyed by the password in UTF-8.
Opened DecryptPbes2(ByteSpan parameters, ByteSpan encrypted, WStringView password, Bytes* plain) {
  CByteReader reader(parameters);
  CByteReader derivation(Expect(reader, kSequence));
  CByteReader cipher(Expect(reader, kSequence));
  if (!Same(Expect(derivation, kObjectId), kPbkdf2)) return Opened::kUnknown;
  CByteReader pbkdf2(Expect(derivation, kSequence));
  const ByteSpan salt = Expect(pbkdf2, kOctetString);
  const uint64_t iterations = SmallInteger(Expect(pbkdf2, kInteger));
  const wchar_t* prf = BCRYPT_SHA1_ALGORITHM;
  while (pbkdf2.Ok() && !pbkdf2.AtEnd()) {
    const Element element = ReadElement(pbkdf2);
    if (element.tag != kSequence) continue;  // the key length, which the cipher fixes
    CByteReader algorithm(element.contents);
    const ByteSpan name = Expect(algorithm, kObjectId);
    prf = Same(name, kHmacSha256) ? BCRYPT_SHA256_ALGORITHM
          : Same(name, kHmacSha1) ? BCRYPT_SHA1_ALGORITHM
                                  : nullptr;
  }
  const ByteSpan scheme = Expect(cipher, kObjectId);
  const ByteSpan iv = Expect(cipher, kOctetString);
  const bool triple_des = Same(scheme, kTripleDesCbc);
  const size_t key_size = Same(scheme, kAes128Cbc)   ? 16
                          : Same(scheme, kAes192Cbc) ? 24
                          : Same(scheme, kAes256Cbc) ? 32
                          : triple_des               ? 24
                                                     : 0;
  if (!reader.Ok() || !cipher.Ok() || !pbkdf2.Ok() || !prf || key_size == 0 || iterations == 0 ||
      iterations > kMostIterations)
    return Opened::kUnknown;
  BCRYPT_ALG_HANDLE hmac = nullptr;
  if (BCryptOpenAlgorithmProvider(&hmac, prf, nullptr, BCRYPT_ALG_HANDLE_HMAC_FLAG) != 0)
    return Opened::kUnknown;
  std::string utf8 = Str_ToUtf8(password);
  Bytes key(key_size);
  const bool derived =
      BCryptDeriveKeyPBKDF2(hmac, reinterpret_cast<uint8_t*>(utf8.data()),
                            static_cast<ULONG>(utf8.size()), const_cast<uint8_t*>(salt.data()),
                            static_cast<ULONG>(salt.size()), iterations, key.data(),
                            static_cast<ULONG>(key.size()), 0) == 0;
  BCryptCloseAlgorithmProvider(hmac, 0);
  SecureZeroMemory(utf8.data(), utf8.size());
  if (!derived) return Opened::kUnknown;
  const Opened opened = triple_des ? DecryptLegacy(CALG_3DES, key, 0, iv, encrypted, plain)
                                   : DecryptAes(key, iv, encrypted, plain);
  SecureZeroMemory(key.data(), key.size());
  return opened;
}

Opened Decrypt(ByteSpan algorithm_identifier, ByteSpan encrypted, WStringView password,
               Bytes* plain) {
  CByteReader algorithm(algorithm_identifier);
  const ByteSpan identifier = Expect(algorithm, kObjectId);
  const ByteSpan parameters = Expect(algorithm, kSequence);
  if (!algorithm.Ok()) return Opened::kFailed;
  if (Same(identifier, kPbes2)) return DecryptPbes2(parameters, encrypted, password, plain);
  if (Same(identifier, kPbeSha1TripleDes) || Same(identifier, kPbeSha1Rc2) ||
      Same(identifier, kPbeSha1Rc2Short))
    return DecryptPkcs12(identifier, parameters, encrypted, password, plain);
  return Opened::kUnknown;
}

// Whether the bytes are one whole DER sequence, as decrypted parts are.
bool IsWholeSequence(ByteSpan bytes) {
  CByteReader reader(bytes);
  Expect(reader, kSequence);
  return reader.Ok() && reader.AtEnd();
}

class CPfxWalker {
 public:
  explicit CPfxWalker(WStringView password) : password_(password) {}

  void ReadAuthenticatedSafe(ByteSpan auth_safe);

  PfxParts parts;
  int opened = 0;   // encrypted parts that the password opened
  int failed = 0;   // parts that did not open or did not read
  int unknown = 0;  // parts encrypted as is not read here

 private:
  void ReadContentInfo(ByteSpan content_info);
  void ReadSafeContents(ByteSpan safe_contents, int depth);
  void ReadBag(ByteSpan bag, int depth);
  void ReadShroudedKey(ByteSpan encrypted_info);
  void Note(Opened result) {
    (result == Opened::kOpened ? opened : result == Opened::kUnknown ? unknown : failed)++;
  }

  WStringView password_;
};

void CPfxWalker::ReadAuthenticatedSafe(ByteSpan auth_safe) {
  CByteReader safes(auth_safe);
  CByteReader list(Expect(safes, kSequence));
  while (list.Ok() && !list.AtEnd()) ReadContentInfo(Expect(list, kSequence));
  if (!list.Ok() || !safes.Ok() || !safes.AtEnd()) ++failed;
}

void CPfxWalker::ReadContentInfo(ByteSpan content_info) {
  CByteReader info(content_info);
  const ByteSpan type = Expect(info, kObjectId);
  CByteReader inner(Expect(info, kExplicit0));
  if (!info.Ok()) {
    ++failed;
    return;
  }
  if (Same(type, kData)) {
    ReadSafeContents(Expect(inner, kOctetString), 0);
    if (!inner.Ok()) ++failed;
    return;
  }
  if (!Same(type, kEncryptedData)) return;  // enveloped by a public key: not for a password
  CByteReader data(Expect(inner, kSequence));
  Expect(data, kInteger);
  CByteReader content(Expect(data, kSequence));
  Expect(content, kObjectId);
  const ByteSpan algorithm = Expect(content, kSequence);
  const Element encrypted = ReadElement(content);
  Bytes joined;
  if (encrypted.tag == kExplicit0) {  // the constructed form, in pieces
    CByteReader pieces(encrypted.contents);
    while (pieces.Ok() && !pieces.AtEnd()) AppendBytes(&joined, Expect(pieces, kOctetString));
    if (!pieces.Ok()) Spoil(content);
  } else if (encrypted.tag == kImplicit0) {
    joined = ToBytes(encrypted.contents);
  } else {
    Spoil(content);
  }
  if (!data.Ok() || !content.Ok()) {
    ++failed;
    return;
  }
  Bytes plain;
  Opened result = Decrypt(algorithm, joined, password_, &plain);
  if (result == Opened::kOpened && !IsWholeSequence(plain)) result = Opened::kFailed;
  Note(result);
  if (result == Opened::kOpened) ReadSafeContents(plain, 0);
}

void CPfxWalker::ReadSafeContents(ByteSpan safe_contents, int depth) {
  CByteReader outer(safe_contents);
  CByteReader bags(Expect(outer, kSequence));
  while (bags.Ok() && !bags.AtEnd()) ReadBag(Expect(bags, kSequence), depth);
  if (!bags.Ok() || !outer.Ok()) ++failed;
}

void CPfxWalker::ReadBag(ByteSpan bag_bytes, int depth) {
  CByteReader bag(bag_bytes);
  const ByteSpan identifier = Expect(bag, kObjectId);
  CByteReader value(Expect(bag, kExplicit0));
  const ByteSpan inner = Expect(value, kSequence);
  if (!bag.Ok() || !value.Ok()) {
    ++failed;
    return;
  }
  if (Same(identifier, kKeyBag)) {
    parts.keys.push_back(ToBytes(value.Data()));
  } else if (Same(identifier, kShroudedKeyBag)) {
    ReadShroudedKey(inner);
  } else if (Same(identifier, kCertBag)) {
    CByteReader certificate_bag(inner);
    const ByteSpan type = Expect(certificate_bag, kObjectId);
    CByteReader wrapped(Expect(certificate_bag, kExplicit0));
    const ByteSpan certificate = Expect(wrapped, kOctetString);
    if (!certificate_bag.Ok() || !wrapped.Ok()) {
      ++failed;
    } else if (Same(type, kX509Certificate)) {
      parts.certificates.push_back(ToBytes(certificate));
    }
  } else if (Same(identifier, kContentsBag) && depth < kMostDepth) {
    ReadSafeContents(value.Data(), depth + 1);
  }
}

void CPfxWalker::ReadShroudedKey(ByteSpan encrypted_info) {
  CByteReader reader(encrypted_info);
  const ByteSpan algorithm = Expect(reader, kSequence);
  const ByteSpan encrypted = Expect(reader, kOctetString);
  if (!reader.Ok()) {
    ++failed;
    return;
  }
  Bytes plain;
  Opened result = Decrypt(algorithm, encrypted, password_, &plain);
  if (result == Opened::kOpened && !IsWholeSequence(plain)) result = Opened::kFailed;
  Note(result);
  if (result == Opened::kOpened) parts.keys.push_back(std::move(plain));
  SecureZeroMemory(plain.data(), plain.size());
}

}  // namespace

PfxParts Pfx_Read(ByteSpan file, WStringView password) {
  CByteReader whole(file);
  CByteReader top(Expect(whole, kSequence));
  const uint64_t version = SmallInteger(Expect(top, kInteger));
  if (!top.Ok() || version != 3) return {};
  PfxParts damaged{PfxReading::kDamaged};
  CByteReader auth_safe_info(Expect(top, kSequence));
  const bool data = Same(Expect(auth_safe_info, kObjectId), kData);
  CByteReader wrapped(Expect(auth_safe_info, kExplicit0));
  const ByteSpan auth_safe = Expect(wrapped, kOctetString);
  if (!top.Ok() || !wrapped.Ok() || !data) return damaged;
  std::optional<bool> mac;
  if (!top.AtEnd()) {
    mac = CheckMac(auth_safe, Expect(top, kSequence), password);
    if (!mac || !top.AtEnd()) return damaged;
  }
  CPfxWalker walker(password);
  walker.ReadAuthenticatedSafe(auth_safe);
  PfxParts parts = std::move(walker.parts);
  if (mac == false) {
    // A part that the password opens says that the password is right and the file is not.
    parts.reading = walker.opened > 0 ? PfxReading::kDamaged : PfxReading::kWrongPassword;
  } else if (walker.unknown > 0) {
    parts.reading = PfxReading::kUnknownProtection;
  } else if (walker.failed > 0) {
    parts.reading =
        mac.has_value() || walker.opened > 0 ? PfxReading::kDamaged : PfxReading::kWrongPassword;
  } else {
    parts.reading = PfxReading::kRead;
  }
  if (parts.reading != PfxReading::kRead) {
    for (Bytes& key : parts.keys) SecureZeroMemory(key.data(), key.size());
    parts.keys.clear();
    parts.certificates.clear();
  }
  return parts;
}

namespace {

// A DER integer that is not negative, lowest byte first in `size` bytes; false when it does not
// fit.
bool PutLittleEndian(ByteSpan integer, size_t size, Bytes* blob) {
  while (!integer.empty() && integer.front() == 0) integer = integer.subspan(1);
  if (integer.size() > size) return false;
  const size_t start = blob->size();
  blob->resize(start + size, 0);
  std::reverse_copy(integer.begin(), integer.end(), blob->begin() + start);
  return true;
}

// RSAPrivateKey (RFC 8017) as a PRIVATEKEYBLOB: the modulus and private exponent at its length,
// the primes, their exponents and the coefficient at half of it.
Bytes RsaBlob(ByteSpan rsa_private_key) {
  CByteReader reader(rsa_private_key);
  CByteReader key(Expect(reader, kSequence));
  if (SmallInteger(Expect(key, kInteger)) != 0 && key.Ok()) return {};  // multi-prime
  ByteSpan numbers[8];
  for (ByteSpan& number : numbers) number = Expect(key, kInteger);
  if (!key.Ok() || !reader.Ok()) return {};
  const auto& [modulus, exponent, private_exponent, prime1, prime2, exponent1, exponent2,
               coefficient] = numbers;
  ByteSpan significant = modulus;
  while (!significant.empty() && significant.front() == 0) significant = significant.subspan(1);
  const size_t size = significant.size();
  if (size < 64 || size % 2 != 0 || exponent.empty() || exponent.front() & 0x80) return {};
  Bytes blob(sizeof(BLOBHEADER) + sizeof(RSAPUBKEY));
  *reinterpret_cast<BLOBHEADER*>(blob.data()) = {PRIVATEKEYBLOB, CUR_BLOB_VERSION, 0,
                                                 CALG_RSA_KEYX};
  auto* public_key = reinterpret_cast<RSAPUBKEY*>(blob.data() + sizeof(BLOBHEADER));
  public_key->magic = 0x32415352;  // "RSA2"
  public_key->bitlen = static_cast<DWORD>(size * 8);
  Bytes exponent_bytes;
  if (!PutLittleEndian(exponent, sizeof(DWORD), &exponent_bytes)) return {};
  std::copy(exponent_bytes.begin(), exponent_bytes.end(),
            reinterpret_cast<uint8_t*>(&public_key->pubexp));
  const bool fits =
      PutLittleEndian(modulus, size, &blob) && PutLittleEndian(prime1, size / 2, &blob) &&
      PutLittleEndian(prime2, size / 2, &blob) && PutLittleEndian(exponent1, size / 2, &blob) &&
      PutLittleEndian(exponent2, size / 2, &blob) &&
      PutLittleEndian(coefficient, size / 2, &blob) &&
      PutLittleEndian(private_exponent, size, &blob);
  if (fits) return blob;
  SecureZeroMemory(blob.data(), blob.size());
  return {};
}

}  // namespace

PfxKey Pfx_ReadKey(ByteSpan private_key_info) {
  CByteReader whole(private_key_info);
  CByteReader reader(Expect(whole, kSequence));
  Expect(reader, kInteger);
  CByteReader algorithm(Expect(reader, kSequence));
  const ByteSpan identifier = Expect(algorithm, kObjectId);
  const ByteSpan key = Expect(reader, kOctetString);
  if (!whole.Ok() || !reader.Ok() || !algorithm.Ok()) return {};
  if (Same(identifier, kEcPublicKey)) return {PfxKeyKind::kEc};
  if (Same(identifier, kEd25519) || Same(identifier, kEd448)) return {PfxKeyKind::kEdwards};
  if (!Same(identifier, kRsa)) return {};
  return {PfxKeyKind::kRsa, RsaBlob(key)};
}
