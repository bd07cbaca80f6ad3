#include "pdf/writer/signing/signing_key.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "base/io/mem_buf_stream.h"
#include "base/text/string_util.h"
#include "base/win/pfx_store.h"
#include "base/win/scoped_handle.h"
#include "pdf/writer/pdfw_errors.h"

#include <ncrypt.h>
#include <wincrypt.h>

namespace {

constexpr DWORD kEncoding = X509_ASN_ENCODING | PKCS_7_ASN_ENCODING;
constexpr int64_t kPieceSize = 256 * 1024;
constexpr int64_t kTrialSize = 20;
// The integers of an elliptic-curve signature vary in length.
constexpr size_t kVaryingSize = 16;
// Longer chains than this are not met; a store whose names form a loop ends here too.
constexpr size_t kMostIssuers = 8;

void CloseStore(HCERTSTORE store) { CertCloseStore(store, 0); }

using CScopedStore = CScopedResource<HCERTSTORE, CloseStore>;
using CScopedCertificate = CScopedResource<PCCERT_CONTEXT, CertFreeCertificateContext>;
using CScopedMessage = CScopedResource<HCRYPTMSG, CryptMsgClose>;

// CryptoAPI leaves HRESULTs as the last error.
ErrCode LastCryptError() {
  const DWORD error = GetLastError();
  return Err_Failed(error) ? error : Err_FromSystem(error);
}

class CCertificateKey final : public CPdfSigningKey {
 public:
  explicit CCertificateKey(PCCERT_CONTEXT certificate, std::shared_ptr<CPfxStore> pfx = {})
      : pfx_(std::move(pfx)),
        store_(certificate->hCertStore ? CertDuplicateStore(certificate->hCertStore) : nullptr),
        certificate_(CertDuplicateCertificateContext(certificate)) {}
  CCertificateKey(const CCertificateKey&) = delete;
  CCertificateKey& operator=(const CCertificateKey&) = delete;
  ~CCertificateKey() override;

  ErrCode Open();

  WString GetSubjectPart(const char* identifier) const override;
  size_t SignatureSize() const override { return signature_size_; }
  ErrCode SignDetached(CStream& source, const PdfwByteRange& range,
                       Bytes* signature) const override;

 private:
  ErrCode AcquirePrivateKey();
  void FindIssuers();
  bool MatchesCertificate(DWORD key_spec) const;
  ErrCode VerifyTrial(ByteSpan content, ByteSpan trial) const;
  HCRYPTMSG OpenMessage() const;

  // Holds the key of a certificate file, and outlives the certificate that names it.
  std::shared_ptr<CPfxStore> pfx_;
  CScopedStore store_;
  CScopedCertificate certificate_;
  // The issuers that the certificate's own store holds, nearest first: a verifier that trusts
  // only the root needs those between.
  std::vector<CScopedCertificate> issuers_;
  HCRYPTPROV_OR_NCRYPT_KEY_HANDLE provider_ = 0;
  DWORD key_spec_ = 0;
  BOOL owns_provider_ = FALSE;
  size_t signature_size_ = 0;
};

CCertificateKey::~CCertificateKey() {
  if (!owns_provider_) return;
  if (key_spec_ == CERT_NCRYPT_KEY_SPEC) {
    NCryptFreeObject(provider_);
  } else {
    CryptReleaseContext(provider_, 0);
  }
}

ErrCode CCertificateKey::Open() {
  RETURN_IF_FAILED(AcquirePrivateKey());
  FindIssuers();
  CMemBufStream zeros{Bytes(kTrialSize)};
  Bytes trial;
  RETURN_IF_FAILED(SignDetached(zeros, {0, kTrialSize, kTrialSize, 0}, &trial));
  RETURN_IF_FAILED(VerifyTrial(zeros.GetData(), trial));
  signature_size_ = trial.size() + (key_spec_ == CERT_NCRYPT_KEY_SPEC ? kVaryingSize : 0);
  return kOk;
}

// Some systems import certain private keys from certificate files garbled (one with a short CRT
// component, say), and they then make signatures that nothing can verify. Such a key is refused
// here rather than put into a document.
ErrCode CCertificateKey::VerifyTrial(ByteSpan content, ByteSpan trial) const {
  CRYPT_VERIFY_MESSAGE_PARA parameters{.cbSize = sizeof(parameters),
                                       .dwMsgAndCertEncodingType = kEncoding};
  const BYTE* parts[] = {content.data()};
  DWORD sizes[] = {static_cast<DWORD>(content.size())};
  if (!CryptVerifyDetachedMessageSignature(&parameters, 0, trial.data(),
                                           static_cast<DWORD>(trial.size()), 1, parts, sizes,
                                           nullptr)) {
    return static_cast<ErrCode>(NTE_BAD_SIGNATURE);
  }
  return kOk;
}

ErrCode CCertificateKey::AcquirePrivateKey() {
  // A key that was imported without being stored hangs on its certificate.
  CERT_KEY_CONTEXT attached{};
  DWORD size = sizeof(attached);
  if (CertGetCertificateContextProperty(certificate_.Get(), CERT_KEY_CONTEXT_PROP_ID, &attached,
                                        &size)) {
    provider_ = attached.hCryptProv;
    key_spec_ = attached.dwKeySpec;
  } else if (!CryptAcquireCertificatePrivateKey(certificate_.Get(),
                                                CRYPT_ACQUIRE_ALLOW_NCRYPT_KEY_FLAG, nullptr,
                                                &provider_, &key_spec_, &owns_provider_)) {
    owns_provider_ = FALSE;
    return LastCryptError();
  }
  if (key_spec_ == CERT_NCRYPT_KEY_SPEC) return kOk;

  // Some providers report a key specification that they then refuse, or offer one key for every
  // certificate of a chain.
  for (const DWORD candidate : {key_spec_, DWORD{AT_KEYEXCHANGE}, DWORD{AT_SIGNATURE}}) {
    if (!MatchesCertificate(candidate)) continue;
    key_spec_ = candidate;
    return kOk;
  }
  return static_cast<ErrCode>(CRYPT_E_NO_KEY_PROPERTY);
}

void CCertificateKey::FindIssuers() {
  if (!store_) return;
  PCCERT_CONTEXT current = certificate_.Get();
  while (issuers_.size() < kMostIssuers) {
    const CERT_INFO& info = *current->pCertInfo;
    if (CertCompareCertificateName(X509_ASN_ENCODING, const_cast<CERT_NAME_BLOB*>(&info.Subject),
                                   const_cast<CERT_NAME_BLOB*>(&info.Issuer)))
      return;  // self-signed: the root
    // By the issuer's name: not every system matches an authority key identifier to the key
    // of its issuer, and whether the issuer signed is for the verifier to judge.
    CScopedCertificate issuer(CertFindCertificateInStore(
        store_.Get(), X509_ASN_ENCODING, 0, CERT_FIND_SUBJECT_NAME, &info.Issuer, nullptr));
    if (!issuer) return;
    const auto same = [&](const CScopedCertificate& known) {
      return CertCompareCertificate(X509_ASN_ENCODING, known.Get()->pCertInfo,
                                    issuer.Get()->pCertInfo);
    };
    if (CertCompareCertificate(X509_ASN_ENCODING, certificate_.Get()->pCertInfo,
                               issuer.Get()->pCertInfo) ||
        std::ranges::any_of(issuers_, same))
      return;
    current = issuer.Get();
    issuers_.push_back(std::move(issuer));
  }
}

bool CCertificateKey::MatchesCertificate(DWORD key_spec) const {
  DWORD size = 0;
  if (!CryptExportPublicKeyInfo(provider_, key_spec, X509_ASN_ENCODING, nullptr, &size))
    return false;
  Bytes buffer(size);
  auto* info = reinterpret_cast<CERT_PUBLIC_KEY_INFO*>(buffer.data());
  return CryptExportPublicKeyInfo(provider_, key_spec, X509_ASN_ENCODING, info, &size) &&
         CertComparePublicKeyInfo(X509_ASN_ENCODING, info,
                                  &certificate_.Get()->pCertInfo->SubjectPublicKeyInfo);
}

WString CCertificateKey::GetSubjectPart(const char* identifier) const {
  const auto read = [&](WString& buffer) {
    return CertGetNameStringW(
        certificate_.Get(), CERT_NAME_ATTR_TYPE, 0, const_cast<char*>(identifier),
        buffer.empty() ? nullptr : buffer.data(), static_cast<DWORD>(buffer.size()));
  };
  WString text;
  text.resize(read(text));
  read(text);
  return WString(Str_FromBuffer(text));
}

HCRYPTMSG CCertificateKey::OpenMessage() const {
  const CERT_CONTEXT& certificate = *certificate_.Get();
  CMSG_SIGNER_ENCODE_INFO signer{};
  signer.cbSize = sizeof(signer);
  signer.pCertInfo = certificate.pCertInfo;
  signer.hCryptProv = provider_;
  signer.dwKeySpec = key_spec_;
  signer.HashAlgorithm.pszObjId = const_cast<char*>(szOID_OIWSEC_sha1);
  std::vector<CERT_BLOB> encoded{{certificate.cbCertEncoded, certificate.pbCertEncoded}};
  for (const CScopedCertificate& issuer : issuers_)
    encoded.push_back({issuer.Get()->cbCertEncoded, issuer.Get()->pbCertEncoded});
  const CMSG_SIGNED_ENCODE_INFO message{.cbSize = sizeof(message),
                                        .cSigners = 1,
                                        .rgSigners = &signer,
                                        .cCertEncoded = static_cast<DWORD>(encoded.size()),
                                        .rgCertEncoded = encoded.data()};
  return CryptMsgOpenToEncode(kEncoding, CMSG_DETACHED_FLAG | CMSG_AUTHENTICATED_ATTRIBUTES_FLAG,
                              CMSG_SIGNED, &message, nullptr, nullptr);
}

ErrCode UpdateWithByteRanges(HCRYPTMSG message, CStream& source, const PdfwByteRange& range) {
  if (std::ranges::min(range) < 0) return kErrWrtInvalidArgument;
  Bytes piece;
  for (const size_t part : {0, 2}) {
    for (int64_t done = 0; done < range[part + 1]; done += std::ssize(piece)) {
      const int64_t rest = range[part + 1] - done;
      RETURN_IF_FAILED(
          Strm_ReadRange(source, range[part] + done, std::min(rest, kPieceSize), &piece));
      const bool last = rest <= kPieceSize && (part == 2 || range[3] == 0);
      if (!CryptMsgUpdate(message, piece.data(), static_cast<DWORD>(piece.size()), last)) {
        return LastCryptError();
      }
    }
  }
  return kOk;
}

ErrCode CCertificateKey::SignDetached(CStream& source, const PdfwByteRange& range,
                                      Bytes* signature) const {
  const CScopedMessage message(OpenMessage());
  if (!message) return LastCryptError();
  RETURN_IF_FAILED(UpdateWithByteRanges(message.Get(), source, range));
  DWORD size = 0;
  if (!CryptMsgGetParam(message.Get(), CMSG_CONTENT_PARAM, 0, nullptr, &size)) {
    return LastCryptError();
  }
  signature->resize(size);
  if (!CryptMsgGetParam(message.Get(), CMSG_CONTENT_PARAM, 0, signature->data(), &size)) {
    return LastCryptError();
  }
  signature->resize(size);
  return kOk;
}

}  // namespace

namespace {

ErrCode UseCertificate(const _CERT_CONTEXT* certificate, std::shared_ptr<CPfxStore> pfx,
                       std::unique_ptr<CPdfSigningKey>* key) {
  if (!certificate) return kErrWrtInvalidArgument;
  auto opened = std::make_unique<CCertificateKey>(certificate, std::move(pfx));
  RETURN_IF_FAILED(opened->Open());
  *key = std::move(opened);
  return kOk;
}

}  // namespace

ErrCode Sign_UseCertificate(const _CERT_CONTEXT* certificate,
                            std::unique_ptr<CPdfSigningKey>* key) {
  return UseCertificate(certificate, nullptr, key);
}

ErrCode Sign_ImportPfx(ByteSpan pfx, WStringView password, std::unique_ptr<CPdfSigningKey>* key) {
  if (pfx.empty() || pfx.size() > MAXDWORD || password.empty()) return kErrWrtInvalidArgument;
  auto store = std::make_shared<CPfxStore>();
  switch (store->Import(pfx, password)) {
    case PfxFault::kNone:
      return UseCertificate(store->Signer(), store, key);
    case PfxFault::kWrongPassword:
      return Err_FromSystem(ERROR_INVALID_PASSWORD);
    case PfxFault::kNotPfx:
    case PfxFault::kDamaged:
      return static_cast<ErrCode>(CRYPT_E_ASN1_CORRUPT);
    case PfxFault::kNoCertificate:
      return static_cast<ErrCode>(CRYPT_E_NOT_FOUND);
    default:
      break;
  }
  return static_cast<ErrCode>(CRYPT_E_NO_KEY_PROPERTY);
}
