#include "pdf/writer/output/encryptor.h"

#include <utility>

namespace {

constexpr int kRevision40Bits = 2;
constexpr int kRevision128Bits = 3;
constexpr int kRevisionAes = 4;

}  // namespace

CPdfStreamCipher CPdfStreamCipher::Rc4(const PdfKey& key) {
  CPdfStreamCipher cipher;
  cipher.rc4_.emplace(key.Span());
  return cipher;
}

CPdfStreamCipher CPdfStreamCipher::Aes(const PdfKey& key, ByteSpan iv) {
  CPdfStreamCipher cipher;
  cipher.aes_.emplace();
  cipher.aes_->SetKey(key.Span());
  cipher.aes_->SetIv(iv);
  cipher.vector_ = ToBytes(iv.first(CAes::kBlockSize));
  return cipher;
}

int64_t CPdfStreamCipher::EncryptedSize(bool aes, int64_t size) {
  constexpr auto kBlock = static_cast<int64_t>(CAes::kBlockSize);
  return aes ? kBlock + size + (kBlock - size % kBlock) : size;
}

Bytes CPdfStreamCipher::Update(ByteSpan piece) {
  if (rc4_) {
    Bytes result(piece.size());
    rc4_->Crypt(piece, result.data());
    return result;
  }
  // The vector goes out first, as it is; blocks of data follow it whole.
  Bytes result = std::exchange(vector_, {});
  AppendBytes(&waiting_, piece);
  const size_t whole = waiting_.size() - waiting_.size() % CAes::kBlockSize;
  const size_t start = result.size();
  result.resize(start + whole);
  aes_->EncryptCbc(ByteSpan(waiting_).first(whole), result.data() + start);
  waiting_.erase(waiting_.begin(), waiting_.begin() + static_cast<std::ptrdiff_t>(whole));
  return result;
}

Bytes CPdfStreamCipher::Finish() {
  if (rc4_) return {};
  const auto padding = static_cast<uint8_t>(CAes::kBlockSize - waiting_.size() % CAes::kBlockSize);
  Bytes last(padding, padding);
  return Update(last);
}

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

CPdfStreamCipher CPdfEncryptor::BeginStream(int object_number) {
  if (!aes_) {
    return CPdfStreamCipher::Rc4(Crypt_PdfObjectKey(values_.file_key, object_number, 0));
  }
  const PdfKey key = Crypt_PdfObjectKeyAes(values_.file_key, object_number, 0);
  vector_source_.Update(key.Span());
  return CPdfStreamCipher::Aes(key, vector_source_.Final());
}

Bytes CPdfEncryptor::EncryptAes(ByteSpan data, int object_number) {
  const PdfKey key = Crypt_PdfObjectKeyAes(values_.file_key, object_number, 0);
  // A digest of all keys used so far differs from call to call.
  vector_source_.Update(key.Span());
  return Crypt_PdfAesEncrypt(key, vector_source_.Final(), data);
}
