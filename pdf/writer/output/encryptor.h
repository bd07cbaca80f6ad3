#pragma once

#include <optional>

#include "base/crypto/aes.h"
#include "base/crypto/md5.h"
#include "base/crypto/pdf_security.h"
#include "base/crypto/rc4.h"
#include "pdf/writer/output/out_stream.h"
#include "pdf/writer/output/security_settings.h"

// Encrypts the data of one stream a piece at a time, to the bytes that CPdfEncryptor::Encrypt gives
// for the data whole.
class CPdfStreamCipher {
 public:
  static CPdfStreamCipher Rc4(const PdfKey& key);
  static CPdfStreamCipher Aes(const PdfKey& key, ByteSpan iv);

  static int64_t EncryptedSize(bool aes, int64_t size);
  // Each call gives what the piece completes.
  Bytes Update(ByteSpan piece);
  Bytes Finish();

 private:
  std::optional<CRc4> rc4_;
  std::optional<CAes> aes_;
  Bytes vector_;   // of AES, until it goes out before the data
  Bytes waiting_;  // the start of a block of AES
};

// The standard security handler of one file that is being written.
class CPdfEncryptor {
 public:
  CPdfEncryptor(const PdfSecuritySettings& settings, const Md5Digest& file_id);

  void WriteDictionaryEntries(CPdfOutStream& out) const;
  // A string or the data of a stream of that object.
  Bytes Encrypt(ByteSpan data, int object_number);
  // The same for the data of a stream given in pieces; it takes the place of a call of Encrypt.
  CPdfStreamCipher BeginStream(int object_number);
  bool IsAes() const { return aes_; }

 private:
  Bytes EncryptAes(ByteSpan data, int object_number);

  bool aes_;
  int32_t permissions_;
  int revision_;
  PdfSecurityValues values_;
  CMd5 vector_source_;
};
