#include "pdf/writer/pdfw_errors.h"
#include "pdf/writer/signing/signing_key.h"

// Certificates need CryptoAPI.

ErrCode Sign_UseCertificate(const _CERT_CONTEXT*, std::unique_ptr<CPdfSigningKey>*) {
  return kErrWrtNotSupported;
}

ErrCode Sign_ImportPfx(ByteSpan, WStringView, std::unique_ptr<CPdfSigningKey>*) {
  return kErrWrtNotSupported;
}
