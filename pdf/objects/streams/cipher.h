#pragma once

#include "base/crypto/pdf_security.h"
#include "base/error.h"

enum class PdfCryptMethod { kUnknown, kNone, kRc4, kAes };

// Encrypts and decrypts the strings or the stream of one object.
struct PdfObjectCipher {
  PdfCryptMethod method = PdfCryptMethod::kNone;
  PdfKey key;

  bool IsActive() const { return method != PdfCryptMethod::kNone; }
  void Encrypt(Bytes* data) const;
  ErrCode Decrypt(Bytes* data) const;
};
