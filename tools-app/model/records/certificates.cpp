#include "tools-app/model/records/certificates.h"

#include "base/io/file_system.h"
#include "pdf/writer/pdfw.h"
#include "tools-app/settings/app_errors.h"
#include "tools-app/settings/app_util.h"

namespace {

constexpr DWORD kEncodings = X509_ASN_ENCODING | PKCS_7_ASN_ENCODING;

CRYPT_DATA_BLOB AsBlob(ByteSpan bytes) {
  return {static_cast<DWORD>(bytes.size()), const_cast<BYTE*>(bytes.data())};
}

ErrCode ImportAsking(CSignatureSettings* settings, CCertHandle* handle,
                     const CertificatePasswordCallback& ask_password) {
  Bytes content;
  const ErrCode read = App_ReadNamedFile(settings->file_name, &content);
  if (read == kErrAppDeviceToRead) return read;
  if (Err_Failed(read) || content.empty()) return kErrAppCertificateNotFound;
  WString password = settings->password;
  ErrCode result = handle->ImportFile(content, password);
  while (result == kErrAppCertificatePassword && ask_password &&
         ask_password(settings->file_name, &password)) {
    result = handle->ImportFile(content, password);
  }
  if (result == kOk) settings->password = password;
  return result;
}

ErrCode CodeOf(PfxFault fault) {
  switch (fault) {
    case PfxFault::kNone:
      return kOk;
    case PfxFault::kWrongPassword:
      return kErrAppCertificatePassword;
    case PfxFault::kDamaged:
      return kErrAppCertificateDamaged;
    case PfxFault::kUnknownProtection:
      return kErrAppCertificateProtectionUnknown;
    case PfxFault::kNoCertificate:
      return kErrAppCertificateKeyAlone;
    case PfxFault::kNoKey:
      return kErrAppCertificateWithoutKey;
    case PfxFault::kKeyMismatch:
      return kErrAppCertificateKeyMismatch;
    case PfxFault::kEcKey:
      return kErrAppCertificateEcKey;
    case PfxFault::kEdwardsKey:
      return kErrAppCertificateEdwardsKey;
    case PfxFault::kOtherKey:
      return kErrAppCertificateKeyNotImported;
    case PfxFault::kNotPfx:
      break;
  }
  return kErrAppCertificateInvalid;
}

// A verifier refuses a signature whose certificate was not valid when it signed, or whose key
// usage, where it has one, allows no signing.
ErrCode CheckSigningUse(PCCERT_CONTEXT certificate) {
  if (const LONG time = CertVerifyTimeValidity(nullptr, certificate->pCertInfo); time != 0)
    return time > 0 ? kErrAppCertificateExpired : kErrAppCertificateNotYetValid;
  BYTE usage[2] = {};
  if (CertGetIntendedKeyUsage(kEncodings, certificate->pCertInfo, usage, sizeof(usage)) &&
      !(usage[0] & (CERT_DIGITAL_SIGNATURE_KEY_USAGE | CERT_NON_REPUDIATION_KEY_USAGE)))
    return kErrAppCertificateNotForSigning;
  return kOk;
}

}  // namespace

ErrCode CCertHandle::ImportFile(ByteSpan content, const WString& password) {
  Close();
  RETURN_IF_FAILED(CodeOf(file_store_.Import(content, password)));
  certificate_.Reset(CertDuplicateCertificateContext(file_store_.Signer()));
  return kOk;
}

std::vector<std::pair<ErrCode, WString>> CCertHandle::Notes() const {
  std::vector<std::pair<ErrCode, WString>> notes;
  for (const PfxNote& note : file_store_.Notes()) {
    notes.emplace_back(note.kind == PfxNote::Kind::kKeyChosen ? kWarnAppCertificateKeyChosen
                                                              : kWarnAppIssuerNotCarried,
                       note.subject);
  }
  return notes;
}

ErrCode CCertHandle::FindInSystemStore(ByteSpan sha1_hash) {
  Close();
  if (!sha1_hash.empty()) system_store_ = CertOpenSystemStoreW(0, L"MY");
  if (!system_store_) return kErrAppCertificateNotFound;
  const CRYPT_DATA_BLOB hash = AsBlob(sha1_hash);
  certificate_.Reset(CertFindCertificateInStore(system_store_, kEncodings, 0, CERT_FIND_SHA1_HASH,
                                                &hash, nullptr));
  return certificate_ ? kOk : kErrAppCertificateNotFound;
}

void CCertHandle::Close() {
  certificate_.Reset();
  if (system_store_) CertCloseStore(std::exchange(system_store_, nullptr), 0);
  file_store_.Close();
}

ErrCode Cert_FindSigningCert(CSignatureSettings* settings, CCertHandle* handle,
                             const CertificatePasswordCallback& ask_password) {
  handle->Close();
  const ErrCode result = settings->type == CertificateSource::kSystemStore
                             ? handle->FindInSystemStore(settings->system_hash)
                             : ImportAsking(settings, handle, ask_password);
  settings->certificate = handle->Get();
  return Err_Succeeded(result) ? CheckSigningUse(handle->Get()) : result;
}

WString Cert_GetSubjectName(PCCERT_CONTEXT certificate, const char* oid) {
  const auto get = [&](WChar* buffer, size_t size) {
    return CertGetNameStringW(certificate, CERT_NAME_ATTR_TYPE, 0, const_cast<char*>(oid), buffer,
                              static_cast<DWORD>(size));
  };
  WString name(get(nullptr, 0), 0);
  get(name.data(), name.size());
  return name.c_str();
}

WString Cert_GetSignerName(PCCERT_CONTEXT certificate) {
  for (const char* oid : {szOID_COMMON_NAME, szOID_ORGANIZATIONAL_UNIT_NAME,
                          szOID_ORGANIZATION_NAME, szOID_RSA_emailAddr}) {
    if (WString name = Cert_GetSubjectName(certificate, oid); !name.empty()) return name;
  }
  return {};
}

Bytes Cert_GetHash(PCCERT_CONTEXT certificate) {
  constexpr DWORD kSha1Size = 20;
  DWORD size = kSha1Size;
  Bytes hash(size);
  return CertGetCertificateContextProperty(certificate, CERT_HASH_PROP_ID, hash.data(), &size)
             ? hash
             : Bytes();
}
