#pragma once

#include <memory>

#include "base/io/stream.h"
#include "pdf/writer/pdfw_types.h"

struct _CERT_CONTEXT;

// A certificate with its private key.
class CPdfSigningKey {
 public:
  virtual ~CPdfSigningKey() = default;

  // An attribute of the subject, by its object identifier; empty when it is missing.
  virtual WString GetSubjectPart(const char* identifier) const = 0;
  // No signature of this key is longer.
  virtual size_t SignatureSize() const = 0;
  // A detached PKCS#7 message over the two ranges.
  virtual ErrCode SignDetached(CStream& source, const PdfwByteRange& range,
                               Bytes* signature) const = 0;
};

ErrCode Sign_UseCertificate(const _CERT_CONTEXT* certificate, std::unique_ptr<CPdfSigningKey>* key);
// Takes the certificate that has a private key, and leaves nothing in the user's key store.
ErrCode Sign_ImportPfx(ByteSpan pfx, WStringView password, std::unique_ptr<CPdfSigningKey>* key);
