#pragma once

#include "base/crypto/md5.h"
#include "base/crypto/pdf_security.h"
#include "pdf/writer/output/out_stream.h"
#include "pdf/writer/output/security_settings.h"

// The standard security handler of one file that is being written.
class CPdfEncryptor {
 public:
  CPdfEncryptor(const PdfSecuritySettings& settings, const Md5Digest& file_id);

  void WriteDictionaryEntries(CPdfOutStream& out) const;
  // A string or the data of a stream of that object.
  Bytes Encrypt(ByteSpan data, int object_number);

 private:
  Bytes EncryptAes(ByteSpan data, int object_number);

  bool aes_;
  int32_t permissions_;
  int revision_;
  PdfSecurityValues values_;
  CMd5 vector_source_;
};
