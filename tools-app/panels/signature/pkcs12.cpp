#include "tools-app/panels/signature/pkcs12.h"

#include <algorithm>
#include <bit>

#include "base/byte_writer.h"
#include "tools-app/panels/signature/crypt_handles.h"

namespace {

constexpr size_t kHashSize = 20;
constexpr size_t kHashBlockSize = 64;
constexpr size_t kSaltSize = 8;
constexpr size_t kCipherKeySize = 24;
constexpr size_t kCipherBlockSize = 8;
constexpr uint16_t kIterations = 2048;

enum class Tag : uint8_t {
  kInteger = 2,
  kOctets = 4,
  kNull = 5,
  kOid = 6,
  kSequence = 0x30,
  kSet = 0x31,
  kExplicit = 0xA0
};
enum class KeyPurpose : uint8_t { kCipherKey = 1, kCipherIv = 2, kMacKey = 3 };

Bytes Der(Tag tag, std::initializer_list<ByteSpan> parts) {
  constexpr size_t kLongForm = 0x80;
  size_t size = 0;
  for (const ByteSpan part : parts) size += part.size();
  Bytes result = {static_cast<uint8_t>(tag)};
  CByteWriter writer(&result);
  const size_t digits = std::max<size_t>((std::bit_width(size) + 7) / 8, 1);
  if (size >= kLongForm) writer.U8(kLongForm | digits);
  writer.Unsigned(size, digits);
  for (const ByteSpan part : parts) writer.Append(part);
  return result;
}

Bytes Sequence(std::initializer_list<ByteSpan> parts) { return Der(Tag::kSequence, parts); }
Bytes Octets(ByteSpan content) { return Der(Tag::kOctets, {content}); }

// Not negative, lowest byte first.
Bytes Integer(ByteSpan little_endian) {
  Bytes digits = ToBytes(little_endian);
  while (!digits.empty() && digits.back() == 0) digits.pop_back();
  if (digits.empty() || digits.back() >= 0x80) digits.push_back(0);
  std::ranges::reverse(digits);
  return Der(Tag::kInteger, {digits});
}

Bytes Integer(uint16_t value) { return Integer(Bytes{LOBYTE(value), HIBYTE(value)}); }

// Below 1.2.840.113549.1.
Bytes PkcsOid(Bytes arcs) {
  return Der(Tag::kOid, {AsBytes("\x2A\x86\x48\x86\xF7\x0D\x01"), arcs});
}

Bytes Typed(ByteSpan oid, ByteSpan content, ByteSpan attributes = {}) {
  return Sequence({oid, Der(Tag::kExplicit, {content}), attributes});
}

Bytes DataContent(ByteSpan content) { return Typed(PkcsOid({7, 1}), Octets(content)); }

// PKCS #8.
Bytes PrivateKeyInfo(ByteSpan key_blob) {
  CByteReader blob(key_blob, ByteOrder::kLittle);
  blob.Skip(sizeof(BLOBHEADER) + sizeof(RSAPUBKEY::magic));
  const size_t size = blob.U32() / 8;
  const Bytes public_exponent = Integer(blob.Take(sizeof(RSAPUBKEY::pubexp)));
  const Bytes modulus = Integer(blob.Take(size));
  Bytes factors;  // the primes, their exponents and the coefficient
  for (int i = 0; i < 5; ++i) AppendBytes(&factors, Integer(blob.Take(size / 2)));
  const Bytes key =
      Sequence({Integer(0), modulus, public_exponent, Integer(blob.Take(size)), factors});
  return Sequence({Integer(0), Sequence({PkcsOid({1, 1}), Der(Tag::kNull, {})}), Octets(key)});
}

// The password-based algorithms with SHA-1 and triple DES, which every reader knows.
class CPasswordCipher {
 public:
  explicit CPasswordCipher(WStringView password) {
    CByteWriter writer(&password_);
    for (const WChar unit : password) writer.U16(unit);
    writer.U16(0);
    result_ = Cert_OpenProvider(nullptr, &provider_);
  }

  // The first failure of any step.
  ErrCode Result() const { return result_; }

  Bytes Hash(std::initializer_list<ByteSpan> parts) {
    Bytes data, hash(kHashSize);
    for (const ByteSpan part : parts) AppendBytes(&data, part);
    DWORD size = kHashSize;
    Check(CryptHashCertificate(provider_.Get(), CALG_SHA1, 0, data.data(), data.size(), hash.data(),
                               &size));
    return hash;
  }

  // An EncryptedPrivateKeyInfo.
  Bytes Encrypt(Bytes data) {
    const Bytes salt = NewSalt();
    struct {
      BLOBHEADER header = {PLAINTEXTKEYBLOB, CUR_BLOB_VERSION, 0, CALG_3DES};
      DWORD size = kCipherKeySize;
      uint8_t key[kCipherKeySize];
    } blob;
    std::ranges::copy(Derive(KeyPurpose::kCipherKey, salt, kCipherKeySize), blob.key);
    HCRYPTKEY handle = 0;
    Check(CryptImportKey(provider_.Get(), reinterpret_cast<BYTE*>(&blob), sizeof blob, 0, 0,
                         &handle));
    const CScopedCryptKey key(handle);
    Check(CryptSetKeyParam(handle, KP_IV,
                           Derive(KeyPurpose::kCipherIv, salt, kCipherBlockSize).data(), 0));
    DWORD size = data.size();
    data.resize(size + kCipherBlockSize);
    Check(CryptEncrypt(handle, 0, TRUE, 0, data.data(), &size, data.size()));
    data.resize(size);
    return Sequence(
        {Sequence({PkcsOid({12, 1, 3}), Sequence({Octets(salt), Integer(kIterations)})}),
         Octets(data)});
  }

  // A MacData with HMAC-SHA-1.
  Bytes Authenticate(ByteSpan data) {
    const Bytes salt = NewSalt();
    Bytes inner = Derive(KeyPurpose::kMacKey, salt, kHashSize);
    inner.resize(kHashBlockSize);
    Bytes outer = inner;
    for (uint8_t& byte : inner) byte ^= 0x36;
    for (uint8_t& byte : outer) byte ^= 0x5C;
    const Bytes sha1 =
        Sequence({Der(Tag::kOid, {AsBytes("\x2B\x0E\x03\x02\x1A")}), Der(Tag::kNull, {})});
    return Sequence({Sequence({sha1, Octets(Hash({outer, Hash({inner, data})}))}), Octets(salt),
                     Integer(kIterations)});
  }

 private:
  void Check(bool succeeded) {
    if (result_ == kOk) result_ = Cert_Check(succeeded);
  }

  Bytes NewSalt() {
    Bytes salt(kSaltSize);
    Check(CryptGenRandom(provider_.Get(), salt.size(), salt.data()));
    return salt;
  }

  // RFC 7292, appendix B.2.
  Bytes Derive(KeyPurpose purpose, ByteSpan salt, size_t size) {
    Bytes input, output;
    for (const ByteSpan part : {salt, ByteSpan(password_)}) {
      for (size_t i = 0; i < RoundUpTo(part.size(), kHashBlockSize); ++i)
        input.push_back(part[i % part.size()]);
    }
    while (output.size() < size) {
      Bytes hash = Hash({Bytes(kHashBlockSize, static_cast<uint8_t>(purpose)), input});
      for (int i = 1; i < kIterations; ++i) hash = Hash({hash});
      AppendBytes(&output, hash);
      for (size_t block = 0; block < input.size(); block += kHashBlockSize) {
        unsigned carry = 1;
        for (size_t i = kHashBlockSize; i-- > 0; carry >>= 8) {
          carry += input[block + i] + hash[i % kHashSize];
          input[block + i] = static_cast<uint8_t>(carry);
        }
      }
    }
    output.resize(size);
    return output;
  }

  CScopedCryptProvider provider_;
  Bytes password_;
  ErrCode result_;
};

}  // namespace

ErrCode Cert_BuildPkcs12(ByteSpan certificate, ByteSpan key_blob, WStringView password,
                         Bytes* file) {
  constexpr uint16_t kVersion = 3;
  CPasswordCipher cipher(password);
  // The same local key id on both bags says that they belong together.
  const Bytes pairing =
      Der(Tag::kSet,
          {Sequence({PkcsOid({9, 21}), Der(Tag::kSet, {Octets(cipher.Hash({certificate}))})})});
  const Bytes certificate_bag =
      Typed(PkcsOid({12, 10, 1, 3}), Typed(PkcsOid({9, 22, 1}), Octets(certificate)), pairing);
  const Bytes key_bag =
      Typed(PkcsOid({12, 10, 1, 2}), cipher.Encrypt(PrivateKeyInfo(key_blob)), pairing);
  const Bytes safe =
      Sequence({DataContent(Sequence({certificate_bag})), DataContent(Sequence({key_bag}))});
  *file = Sequence({Integer(kVersion), DataContent(safe), cipher.Authenticate(safe)});
  return cipher.Result();
}
