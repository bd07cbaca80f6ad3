#include "pdf/writer/output/encryptor.h"

#include "base/crypto/rc4.h"

namespace {

constexpr int kRevision40Bits = 2;
constexpr int kRevision128Bits = 3;
constexpr int kRevisionAes = 4;

}  // namespace

CPdfEncryptor::CPdfEncryptor(const PdfSecuritySettings& settings, const Md5Digest& file_id)
    : aes_(settings.kind == PdfEncryptionKind::kAes),
      permissions_(static_cast<int32_t>(settings.permissions)),
      revision_(settings.key_length == 128 ? kRevision128Bits : kRevision40Bits) {
  if (aes_) revision_ = kRevisionAes;
  // The standard takes the open password for a missing owner password, which would then open the
  // file with every right that it withholds.
  const std::string owner =
      settings.owner_password.empty() ? Crypt_MakePdfOwnerPassword() : settings.owner_password;
  values_ = Crypt_PdfOwnerValue(AsBytes(owner), AsBytes(settings.user_password),
                                {.revision = revision_,
                                 .key_size = revision_ == kRevision40Bits ? 5u : 16u,
                                 .permissions = permissions_,
                                 .file_id = file_id});
}

void CPdfEncryptor::WriteDictionaryEntries(CPdfOutStream& out) const {
  out.PrintLine("/Filter /Standard\n/V %d", aes_ ? 4 : revision_ - 1);
  if (revision_ != kRevision40Bits) out.WriteLine("/Length 128");
  out.Printf("/R %d\n/P %d\n/O ", revision_, permissions_);
  out.WriteLiteral(AsText(values_.o));
  out.WriteText("\n/U ");
  out.WriteLiteral(AsText(values_.u));
  out.WriteLine();
  if (aes_) {
    out.WriteLine("/CF <</StdCF <</Length 16 /AuthEvent /DocOpen /CFM /AESV2>> >>");
    out.WriteLine("/StrF /StdCF\n/StmF /StdCF");
  }
}

Bytes CPdfEncryptor::Encrypt(ByteSpan data, int object_number) {
  if (aes_) return EncryptAes(data, object_number);
  Bytes result(data.size());
  CRc4(Crypt_PdfObjectKey(values_.file_key, object_number, 0).Span()).Crypt(data, result.data());
  return result;
}

Bytes CPdfEncryptor::EncryptAes(ByteSpan data, int object_number) {
  const PdfKey key = Crypt_PdfObjectKeyAes(values_.file_key, object_number, 0);
  // A digest of all keys used so far differs from call to call.
  vector_source_.Update(key.Span());
  return Crypt_PdfAesEncrypt(key, vector_source_.Final(), data);
}
