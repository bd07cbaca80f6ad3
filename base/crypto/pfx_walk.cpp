#include "base/crypto/pfx_walk.h"

#include <algorithm>

#include "base/crypto/der_reader.h"
#include "base/memory.h"

namespace {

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
constexpr uint8_t kTripleDesCbc[] = {0x2A, 0x86, 0x48, 0x86, 0xF7, 0x0D, 0x03, 0x07};

constexpr uint32_t kMostIterations = 10'000'000;
// Safe contents within safe contents; deeper ones are not met.
constexpr int kMostDepth = 4;

bool Same(ByteSpan one, ByteSpan other) { return std::ranges::equal(one, other); }

bool IterationsFit(uint64_t iterations) { return iterations != 0 && iterations <= kMostIterations; }

// The file's MacData; nothing when it does not read or names a hash that is not read here.
std::optional<PfxMac> ReadMac(ByteSpan mac_data) {
  CByteReader reader(mac_data);
  CByteReader digest_info(Der_Expect(reader, kDerSequence));
  CByteReader algorithm(Der_Expect(digest_info, kDerSequence));
  const ByteSpan identifier = Der_Expect(algorithm, kDerObjectId);
  PfxMac mac;
  mac.digest = Der_Expect(digest_info, kDerOctetString);
  mac.salt = Der_Expect(reader, kDerOctetString);
  const uint64_t iterations =
      reader.AtEnd() ? 1 : Der_SmallInteger(Der_Expect(reader, kDerInteger));
  if (!reader.Ok() || !digest_info.Ok() || !algorithm.Ok() || !IterationsFit(iterations))
    return std::nullopt;
  if (!Same(identifier, kSha1) && !Same(identifier, kSha256)) return std::nullopt;
  mac.hash = Same(identifier, kSha1) ? PfxHash::kSha1 : PfxHash::kSha256;
  mac.iterations = static_cast<uint32_t>(iterations);
  return mac;
}

// The parameters of a part's encryption: kOpened when they read whole, kUnknown where they ask for
// what is not read here.
PfxOpened ReadPkcs12Scheme(ByteSpan identifier, ByteSpan parameters, PfxEncryption* encryption) {
  CByteReader reader(parameters);
  encryption->salt = Der_Expect(reader, kDerOctetString);
  const uint64_t iterations = Der_SmallInteger(Der_Expect(reader, kDerInteger));
  if (!reader.Ok() || !IterationsFit(iterations)) return PfxOpened::kUnknown;
  const bool triple_des = Same(identifier, kPbeSha1TripleDes);
  encryption->cipher = triple_des ? PfxCipher::kTripleDes : PfxCipher::kRc2;
  encryption->key_size = triple_des ? 24 : Same(identifier, kPbeSha1Rc2) ? 16 : 5;
  encryption->iterations = static_cast<uint32_t>(iterations);
  return PfxOpened::kOpened;
}

PfxOpened ReadPbes2(ByteSpan parameters, PfxEncryption* encryption) {
  CByteReader reader(parameters);
  CByteReader derivation(Der_Expect(reader, kDerSequence));
  CByteReader cipher(Der_Expect(reader, kDerSequence));
  if (!Same(Der_Expect(derivation, kDerObjectId), kPbkdf2)) return PfxOpened::kUnknown;
  CByteReader pbkdf2(Der_Expect(derivation, kDerSequence));
  encryption->scheme = PfxScheme::kPbes2;
  encryption->salt = Der_Expect(pbkdf2, kDerOctetString);
  const uint64_t iterations = Der_SmallInteger(Der_Expect(pbkdf2, kDerInteger));
  bool known_hash = true;
  while (pbkdf2.Ok() && !pbkdf2.AtEnd()) {
    const DerElement element = Der_ReadElement(pbkdf2);
    if (element.tag != kDerSequence) continue;  // the key length, which the cipher fixes
    CByteReader algorithm(element.contents);
    const ByteSpan name = Der_Expect(algorithm, kDerObjectId);
    known_hash = Same(name, kHmacSha256) || Same(name, kHmacSha1);
    encryption->hash = Same(name, kHmacSha256) ? PfxHash::kSha256 : PfxHash::kSha1;
  }
  const ByteSpan scheme = Der_Expect(cipher, kDerObjectId);
  encryption->iv = Der_Expect(cipher, kDerOctetString);
  const bool triple_des = Same(scheme, kTripleDesCbc);
  encryption->cipher = triple_des ? PfxCipher::kTripleDes : PfxCipher::kAes;
  encryption->key_size = Same(scheme, kAes128Cbc)   ? 16
                         : Same(scheme, kAes192Cbc) ? 24
                         : Same(scheme, kAes256Cbc) ? 32
                         : triple_des               ? 24
                                                    : 0;
  if (!reader.Ok() || !cipher.Ok() || !pbkdf2.Ok() || !known_hash || encryption->key_size == 0 ||
      !IterationsFit(iterations))
    return PfxOpened::kUnknown;
  encryption->iterations = static_cast<uint32_t>(iterations);
  return PfxOpened::kOpened;
}

// An AlgorithmIdentifier of a password-based encryption.
PfxOpened ReadEncryption(ByteSpan algorithm_identifier, PfxEncryption* encryption) {
  CByteReader algorithm(algorithm_identifier);
  const ByteSpan identifier = Der_Expect(algorithm, kDerObjectId);
  const ByteSpan parameters = Der_Expect(algorithm, kDerSequence);
  if (!algorithm.Ok()) return PfxOpened::kFailed;
  if (Same(identifier, kPbes2)) return ReadPbes2(parameters, encryption);
  if (Same(identifier, kPbeSha1TripleDes) || Same(identifier, kPbeSha1Rc2) ||
      Same(identifier, kPbeSha1Rc2Short))
    return ReadPkcs12Scheme(identifier, parameters, encryption);
  return PfxOpened::kUnknown;
}

class CPfxWalker {
 public:
  explicit CPfxWalker(IPfxCrypto& crypto) : crypto_(crypto) {}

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
  // Decrypts a part, which must be one whole sequence, and counts the result.
  PfxOpened Open(ByteSpan algorithm_identifier, ByteSpan encrypted, Bytes* plain);

  IPfxCrypto& crypto_;
};

PfxOpened CPfxWalker::Open(ByteSpan algorithm_identifier, ByteSpan encrypted, Bytes* plain) {
  PfxEncryption encryption;
  PfxOpened result = ReadEncryption(algorithm_identifier, &encryption);
  if (result == PfxOpened::kOpened) result = crypto_.Decrypt(encryption, encrypted, plain);
  if (result == PfxOpened::kOpened && !Der_IsWholeSequence(*plain)) result = PfxOpened::kFailed;
  (result == PfxOpened::kOpened ? opened : result == PfxOpened::kUnknown ? unknown : failed)++;
  return result;
}

void CPfxWalker::ReadAuthenticatedSafe(ByteSpan auth_safe) {
  CByteReader safes(auth_safe);
  CByteReader list(Der_Expect(safes, kDerSequence));
  while (list.Ok() && !list.AtEnd()) ReadContentInfo(Der_Expect(list, kDerSequence));
  if (!list.Ok() || !safes.Ok() || !safes.AtEnd()) ++failed;
}

void CPfxWalker::ReadContentInfo(ByteSpan content_info) {
  CByteReader info(content_info);
  const ByteSpan type = Der_Expect(info, kDerObjectId);
  CByteReader inner(Der_Expect(info, kDerExplicit0));
  if (!info.Ok()) {
    ++failed;
    return;
  }
  if (Same(type, kData)) {
    ReadSafeContents(Der_Expect(inner, kDerOctetString), 0);
    if (!inner.Ok()) ++failed;
    return;
  }
  if (!Same(type, kEncryptedData)) return;  // enveloped by a public key: not for a password
  CByteReader data(Der_Expect(inner, kDerSequence));
  Der_Expect(data, kDerInteger);
  CByteReader content(Der_Expect(data, kDerSequence));
  Der_Expect(content, kDerObjectId);
  const ByteSpan algorithm = Der_Expect(content, kDerSequence);
  const DerElement encrypted = Der_ReadElement(content);
  Bytes joined;
  if (encrypted.tag == kDerExplicit0) {  // the constructed form, in pieces
    CByteReader pieces(encrypted.contents);
    while (pieces.Ok() && !pieces.AtEnd())
      AppendBytes(&joined, Der_Expect(pieces, kDerOctetString));
    if (!pieces.Ok()) Der_Spoil(content);
  } else if (encrypted.tag == kDerImplicit0) {
    joined = ToBytes(encrypted.contents);
  } else {
    Der_Spoil(content);
  }
  if (!data.Ok() || !content.Ok()) {
    ++failed;
    return;
  }
  Bytes plain;
  if (Open(algorithm, joined, &plain) == PfxOpened::kOpened) ReadSafeContents(plain, 0);
  Mem_Wipe(plain.data(), plain.size());
}

void CPfxWalker::ReadSafeContents(ByteSpan safe_contents, int depth) {
  CByteReader outer(safe_contents);
  CByteReader bags(Der_Expect(outer, kDerSequence));
  while (bags.Ok() && !bags.AtEnd()) ReadBag(Der_Expect(bags, kDerSequence), depth);
  if (!bags.Ok() || !outer.Ok()) ++failed;
}

void CPfxWalker::ReadBag(ByteSpan bag_bytes, int depth) {
  CByteReader bag(bag_bytes);
  const ByteSpan identifier = Der_Expect(bag, kDerObjectId);
  CByteReader value(Der_Expect(bag, kDerExplicit0));
  const ByteSpan inner = Der_Expect(value, kDerSequence);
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
    const ByteSpan type = Der_Expect(certificate_bag, kDerObjectId);
    CByteReader wrapped(Der_Expect(certificate_bag, kDerExplicit0));
    const ByteSpan certificate = Der_Expect(wrapped, kDerOctetString);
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
  const ByteSpan algorithm = Der_Expect(reader, kDerSequence);
  const ByteSpan encrypted = Der_Expect(reader, kDerOctetString);
  if (!reader.Ok()) {
    ++failed;
    return;
  }
  Bytes plain;
  if (Open(algorithm, encrypted, &plain) == PfxOpened::kOpened) {
    parts.keys.push_back(std::move(plain));
  }
  Mem_Wipe(plain.data(), plain.size());
}

}  // namespace

PfxParts Pfx_Walk(ByteSpan file, IPfxCrypto& crypto) {
  CByteReader whole(file);
  CByteReader top(Der_Expect(whole, kDerSequence));
  const uint64_t version = Der_SmallInteger(Der_Expect(top, kDerInteger));
  if (!top.Ok() || version != 3) return {};
  PfxParts damaged{PfxReading::kDamaged};
  CByteReader auth_safe_info(Der_Expect(top, kDerSequence));
  const bool data = Same(Der_Expect(auth_safe_info, kDerObjectId), kData);
  CByteReader wrapped(Der_Expect(auth_safe_info, kDerExplicit0));
  const ByteSpan auth_safe = Der_Expect(wrapped, kDerOctetString);
  if (!top.Ok() || !wrapped.Ok() || !data) return damaged;
  std::optional<bool> mac;
  if (!top.AtEnd()) {
    const std::optional<PfxMac> mac_data = ReadMac(Der_Expect(top, kDerSequence));
    if (mac_data) mac = crypto.CheckMac(*mac_data, auth_safe);
    if (!mac || !top.AtEnd()) return damaged;
  }
  CPfxWalker walker(crypto);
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
    for (Bytes& key : parts.keys) Mem_Wipe(key.data(), key.size());
    parts.keys.clear();
    parts.certificates.clear();
  }
  return parts;
}
