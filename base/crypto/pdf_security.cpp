#include "base/crypto/pdf_security.h"

#include <algorithm>
#include <random>
#include <utility>

#include "base/crypto/aes.h"
#include "base/crypto/md5.h"
#include "base/crypto/rc4.h"

namespace {

constexpr PdfPasswordValue kPadding = {
    0x28, 0xBF, 0x4E, 0x5E, 0x4E, 0x75, 0x8A, 0x41, 0x64, 0x00, 0x4E, 0x56, 0xFF, 0xFA, 0x01, 0x08,
    0x2E, 0x2E, 0x00, 0xB6, 0xD0, 0x68, 0x3E, 0x80, 0x2F, 0x0C, 0xA9, 0xFE, 0x64, 0x53, 0x69, 0x7A};
constexpr int kHashRounds = 50;
constexpr int kCipherPasses = 20;
constexpr size_t kDigestSize = 16;

bool IsStrengthened(const PdfSecurityParams& params) { return params.revision >= 3; }

PdfPasswordValue Pad(ByteSpan password) {
  PdfPasswordValue padded;
  const size_t used = std::min(password.size(), padded.size());
  std::copy_n(kPadding.begin(), padded.size() - used,
              std::copy_n(password.begin(), used, padded.begin()));
  return padded;
}

void HashInteger(CMd5* md5, uint32_t value, size_t width) {
  uint8_t bytes[4];
  for (size_t i = 0; i < width; ++i) bytes[i] = static_cast<uint8_t>(value >> 8 * i);
  md5->Update({bytes, width});
}

PdfKey ObjectKey(const PdfKey& file_key, uint32_t number, uint32_t generation,
                 std::string_view salt) {
  CMd5 md5;
  md5.Update(file_key.Span());
  HashInteger(&md5, number, 3);
  HashInteger(&md5, generation, 2);
  md5.Update(AsBytes(salt));
  return {md5.Final(), std::min(file_key.size + 5, kDigestSize)};
}

// Each pass only XORs a key stream in, so their order does not matter: this also decrypts.
void RunCipherPasses(const PdfKey& key, const PdfSecurityParams& params, MutableByteSpan data) {
  for (int pass = 0; pass < (IsStrengthened(params) ? kCipherPasses : 1); ++pass) {
    PdfKey variant = key;
    for (uint8_t& byte : variant.bytes) byte ^= pass;
    CRc4(variant.Span()).Crypt(data);
  }
}

PdfKey OwnerKey(ByteSpan password, const PdfSecurityParams& params) {
  Md5Digest digest = CMd5::Of(Pad(password));
  for (int i = 0; IsStrengthened(params) && i < kHashRounds; ++i) digest = CMd5::Of(digest);
  return {digest, std::min(params.key_size, kDigestSize)};
}

bool IsUserPassword(ByteSpan password, ByteSpan o, ByteSpan u, const PdfSecurityParams& params,
                    PdfKey* file_key) {
  const PdfPasswordValue expected = Crypt_PdfUserValue(password, o, params, file_key);
  const size_t compared = IsStrengthened(params) ? kDigestSize : expected.size();
  return u.size() >= compared &&
         std::ranges::equal(u.first(compared), ByteSpan(expected).first(compared));
}

}  // namespace

PdfKey Crypt_PdfObjectKey(const PdfKey& file_key, uint32_t object_number, uint32_t generation) {
  return ObjectKey(file_key, object_number, generation, "");
}

PdfKey Crypt_PdfObjectKeyAes(const PdfKey& file_key, uint32_t object_number, uint32_t generation) {
  return ObjectKey(file_key, object_number, generation, "sAlT");
}

PdfKey Crypt_PdfFileKey(ByteSpan password, ByteSpan o, const PdfSecurityParams& params) {
  CMd5 md5;
  md5.Update(Pad(password));
  md5.Update(o);
  HashInteger(&md5, params.permissions, 4);
  md5.Update(params.file_id);
  if (params.revision >= 4 && !params.encrypt_metadata) HashInteger(&md5, 0xFFFFFFFF, 4);

  PdfKey key = {md5.Final(), std::min(params.key_size, kDigestSize)};
  for (int i = 0; IsStrengthened(params) && i < kHashRounds; ++i) key.bytes = CMd5::Of(key.Span());
  return key;
}

PdfPasswordValue Crypt_PdfUserValue(ByteSpan password, ByteSpan o, const PdfSecurityParams& params,
                                    PdfKey* file_key) {
  *file_key = Crypt_PdfFileKey(password, o, params);
  if (!IsStrengthened(params)) {
    PdfPasswordValue u = kPadding;
    RunCipherPasses(*file_key, params, u);
    return u;
  }
  CMd5 md5;
  md5.Update(kPadding);
  md5.Update(params.file_id);
  Md5Digest digest = md5.Final();
  RunCipherPasses(*file_key, params, digest);
  return Pad(digest);
}

PdfSecurityValues Crypt_PdfOwnerValue(ByteSpan owner_password, ByteSpan user_password,
                                      const PdfSecurityParams& params) {
  PdfSecurityValues values;
  values.o = Pad(user_password);
  RunCipherPasses(OwnerKey(owner_password.empty() ? user_password : owner_password, params), params,
                  values.o);
  values.u = Crypt_PdfUserValue(user_password, values.o, params, &values.file_key);
  return values;
}

std::string Crypt_MakePdfOwnerPassword() {
  static constexpr std::string_view kCharacters =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::random_device random;
  std::uniform_int_distribution<size_t> pick(0, kCharacters.size() - 1);
  // 32 of 62 characters: about 190 bits, more than the strongest key holds.
  std::string password(kPadding.size(), ' ');
  for (char& character : password) character = kCharacters[pick(random)];
  return password;
}

PdfPasswordKind Crypt_PdfCheckPassword(ByteSpan password, ByteSpan o, ByteSpan u,
                                       const PdfSecurityParams& params, PdfPasswordCheck mode,
                                       PdfKey* file_key) {
  if (o.size() < kPadding.size()) return PdfPasswordKind::kNone;
  if (mode != PdfPasswordCheck::kUser) {
    PdfPasswordValue user_password = Pad(o);
    RunCipherPasses(OwnerKey(password, params), params, user_password);
    if (IsUserPassword(user_password, o, u, params, file_key)) return PdfPasswordKind::kOwner;
  }
  if (mode != PdfPasswordCheck::kOwner && IsUserPassword(password, o, u, params, file_key)) {
    return PdfPasswordKind::kUser;
  }
  return PdfPasswordKind::kNone;
}

Bytes Crypt_PdfAesEncrypt(const PdfKey& object_key, ByteSpan iv, ByteSpan data) {
  constexpr size_t kBlock = CAes::kBlockSize;
  const size_t padding = kBlock - data.size() % kBlock;
  Bytes result(kBlock + data.size() + padding, static_cast<uint8_t>(padding));
  std::ranges::copy(data, std::ranges::copy(iv.first(kBlock), result.begin()).out);
  CAes cipher;
  // An AES object key always has the 16 bytes of its digest.
  cipher.SetKey(object_key.bytes);
  cipher.SetIv(iv);
  cipher.EncryptCbc(ByteSpan(result).subspan(kBlock), &result[kBlock]);
  return result;
}

uint32_t Crypt_PdfUserRights(int32_t permissions, int revision) {
  // The bits of P, counted from 1 as the format counts them.
  const auto bit = [&](int number) {
    return (static_cast<uint32_t>(permissions) >> (number - 1)) & 1;
  };
  const bool is_first = revision < 3;
  const std::pair<uint32_t, uint32_t> table[] = {
      {kPdfRightPrint, bit(3)},
      {kPdfRightChange, bit(4)},
      {kPdfRightCopy, bit(5)},
      {kPdfRightAnnotate, bit(6)},
      {kPdfRightFillForms, is_first ? bit(6) : bit(9)},
      {kPdfRightAccessibility, is_first ? bit(5) : bit(10)},
      {kPdfRightAssemble, is_first ? bit(4) : bit(11)},
      {kPdfRightPrintFine, is_first ? bit(3) : bit(12)},
  };
  uint32_t rights = 0;
  for (const auto& [right, granted] : table) {
    if (granted) rights |= right;
  }
  return rights;
}
