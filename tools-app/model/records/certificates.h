#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "base/error.h"
#include "base/win/pfx_store.h"
#include "base/win/scoped_handle.h"
#include "tools-app/model/records/signature_settings.h"

#include <wincrypt.h>

// Keeps a certificate, and for one from a file its private key, usable. The key of a file is kept
// in memory alone, never in the user's key store.
class CCertHandle {
 public:
  CCertHandle() = default;
  CCertHandle(const CCertHandle&) = delete;
  CCertHandle& operator=(const CCertHandle&) = delete;
  ~CCertHandle() { Close(); }

  // Takes the certificate that the file's private key belongs to.
  ErrCode ImportFile(ByteSpan content, const WString& password);
  ErrCode FindInSystemStore(ByteSpan sha1_hash);
  // What a signature from the imported file does otherwise than asked, with the certificate's
  // name.
  std::vector<std::pair<ErrCode, WString>> Notes() const;
  PCCERT_CONTEXT Get() const { return certificate_.Get(); }
  void Close();

 private:
  // The system store, or the certificates of a file.
  HCERTSTORE system_store_ = nullptr;
  CPfxStore file_store_;
  CScopedResource<PCCERT_CONTEXT, CertFreeCertificateContext> certificate_;
};

// Asks for the password of a certificate file; `password` holds the refused one, if any. False
// gives up.
using CertificatePasswordCallback = std::function<bool(WStringView path, WString* password)>;

// Sets `settings->certificate`, and its password when the user had to give another.
ErrCode Cert_FindSigningCert(CSignatureSettings* settings, CCertHandle* handle,
                             const CertificatePasswordCallback& ask_password = {});

// One attribute of the subject, such as szOID_COMMON_NAME; empty when it has none.
WString Cert_GetSubjectName(PCCERT_CONTEXT certificate, const char* oid);
// The name that a signature shows: the common name, else the organisational unit, the
// organisation or the e-mail address, as the signing writes it.
WString Cert_GetSignerName(PCCERT_CONTEXT certificate);
Bytes Cert_GetHash(PCCERT_CONTEXT certificate);
