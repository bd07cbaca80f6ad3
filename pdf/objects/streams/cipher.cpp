#include "pdf/objects/streams/cipher.h"

#include "base/crypto/aes.h"
#include "base/crypto/md5.h"
#include "base/crypto/rc4.h"
#include "pdf/objects/errors.h"

namespace {

constexpr size_t kBlock = CAes::kBlockSize;

CAes StartAes(const PdfKey& key, ByteSpan iv) {
  CAes aes;
  // An AES object key always has the 16 bytes of its digest.
  aes.SetKey(key.bytes);
  aes.SetIv(iv);
  return aes;
}

}  // namespace

void PdfObjectCipher::Encrypt(Bytes* data) const {
  if (method == PdfCryptMethod::kRc4) CRc4(key.Span()).Crypt(*data);
  if (method != PdfCryptMethod::kAes) return;

  CMd5 md5;
  md5.Update(*data);
  md5.Update(key.Span());
  *data = Crypt_PdfAesEncrypt(key, md5.Final(), *data);
}

ErrCode PdfObjectCipher::Decrypt(Bytes* data) const {
  if (method == PdfCryptMethod::kRc4) CRc4(key.Span()).Crypt(*data);
  if (method != PdfCryptMethod::kAes || data->empty()) return kOk;
  if (data->size() < 2 * kBlock) return kErrPdfBadStructure;

  StartAes(key, *data).DecryptCbc(ByteSpan(*data).subspan(kBlock), data->data());
  const size_t size = data->size() / kBlock * kBlock - kBlock;
  const size_t padding = (*data)[size - 1] % kBlock;
  data->resize(size - (padding == 0 ? kBlock : padding));
  return kOk;
}
