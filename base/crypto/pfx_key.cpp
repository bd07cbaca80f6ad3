#include "base/crypto/pfx_key.h"

#include <algorithm>

#include "base/byte_writer.h"
#include "base/crypto/der_reader.h"
#include "base/memory.h"

namespace {

constexpr uint8_t kRsa[] = {0x2A, 0x86, 0x48, 0x86, 0xF7, 0x0D, 0x01, 0x01, 0x01};
constexpr uint8_t kEcPublicKey[] = {0x2A, 0x86, 0x48, 0xCE, 0x3D, 0x02, 0x01};
constexpr uint8_t kEd25519[] = {0x2B, 0x65, 0x70};
constexpr uint8_t kEd448[] = {0x2B, 0x65, 0x71};

// The fields of a PRIVATEKEYBLOB's BLOBHEADER and RSAPUBKEY, lowest byte first.
constexpr uint8_t kPrivateKeyBlob = 7;
constexpr uint8_t kBlobVersion = 2;
constexpr uint32_t kRsaKeyExchange = 0xA400;
constexpr uint32_t kRsa2 = 0x32415352;  // "RSA2"

bool Same(ByteSpan one, ByteSpan other) { return std::ranges::equal(one, other); }

ByteSpan Significant(ByteSpan integer) {
  while (!integer.empty() && integer.front() == 0) integer = integer.subspan(1);
  return integer;
}

// A DER integer that is not negative, lowest byte first in `size` bytes; false when it does not
// fit.
bool PutLittleEndian(ByteSpan integer, size_t size, Bytes* blob) {
  integer = Significant(integer);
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
  CByteReader key(Der_Expect(reader, kDerSequence));
  if (Der_SmallInteger(Der_Expect(key, kDerInteger)) != 0 && key.Ok()) return {};  // multi-prime
  ByteSpan numbers[8];
  for (ByteSpan& number : numbers) number = Der_Expect(key, kDerInteger);
  if (!key.Ok() || !reader.Ok()) return {};
  const auto& [modulus, exponent, private_exponent, prime1, prime2, exponent1, exponent2,
               coefficient] = numbers;
  const size_t size = Significant(modulus).size();
  const ByteSpan public_exponent = Significant(exponent);
  if (size < 64 || size % 2 != 0 || exponent.empty() || exponent.front() & 0x80 ||
      public_exponent.size() > sizeof(uint32_t))
    return {};
  Bytes blob;
  CByteWriter writer(&blob, ByteOrder::kLittle);
  writer.U8(kPrivateKeyBlob);
  writer.U8(kBlobVersion);
  writer.U16(0);
  writer.U32(kRsaKeyExchange);
  writer.U32(kRsa2);
  writer.U32(static_cast<uint32_t>(size * 8));
  writer.U32(static_cast<uint32_t>(Der_SmallInteger(public_exponent)));
  const bool fits =
      PutLittleEndian(modulus, size, &blob) && PutLittleEndian(prime1, size / 2, &blob) &&
      PutLittleEndian(prime2, size / 2, &blob) && PutLittleEndian(exponent1, size / 2, &blob) &&
      PutLittleEndian(exponent2, size / 2, &blob) &&
      PutLittleEndian(coefficient, size / 2, &blob) &&
      PutLittleEndian(private_exponent, size, &blob);
  if (fits) return blob;
  Mem_Wipe(blob.data(), blob.size());
  return {};
}

}  // namespace

PfxKey Pfx_ReadKey(ByteSpan private_key_info) {
  CByteReader whole(private_key_info);
  CByteReader reader(Der_Expect(whole, kDerSequence));
  Der_Expect(reader, kDerInteger);
  CByteReader algorithm(Der_Expect(reader, kDerSequence));
  const ByteSpan identifier = Der_Expect(algorithm, kDerObjectId);
  const ByteSpan key = Der_Expect(reader, kDerOctetString);
  if (!whole.Ok() || !reader.Ok() || !algorithm.Ok()) return {};
  if (Same(identifier, kEcPublicKey)) return {PfxKeyKind::kEc};
  if (Same(identifier, kEd25519) || Same(identifier, kEd448)) return {PfxKeyKind::kEdwards};
  if (!Same(identifier, kRsa)) return {};
  return {PfxKeyKind::kRsa, RsaBlob(key)};
}
