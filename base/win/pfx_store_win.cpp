#include "base/win/pfx_store.h"

#include <algorithm>
#include <atomic>
#include <optional>
#include <utility>

#include "base/io/process_tag.h"
#include "base/text/format.h"
#include "base/text/string_util.h"
#include "base/text/unicode.h"
#include "base/win/pfx_reader.h"

namespace {

// The containers of signing keys: the process's tag, then a number of the process's own.
constexpr WStringView kContainerStart = W("PDFKorrin3 signing key ");

std::atomic<uint32_t> g_containers{0};

// The key containers of the user, or nothing when they cannot be listed.
std::optional<std::vector<WString>> ListContainers() {
  HCRYPTPROV provider = 0;
  if (!CryptAcquireContextW(&provider, nullptr, MS_ENHANCED_PROV_W, PROV_RSA_FULL,
                            CRYPT_VERIFYCONTEXT))
    return std::nullopt;
  std::vector<WString> names;
  std::vector<BYTE> name;
  bool complete = false;
  // A size asked for without a buffer may be the longest name's, before the list is read.
  for (DWORD flag = CRYPT_FIRST;; flag = CRYPT_NEXT) {
    DWORD size = 0;
    BOOL read = CryptGetProvParam(provider, PP_ENUMCONTAINERS, nullptr, &size, flag);
    if (read) {
      name.assign(size + 1, 0);
      read = CryptGetProvParam(provider, PP_ENUMCONTAINERS, name.data(), &size, flag);
    }
    if (!read) {
      complete = GetLastError() == ERROR_NO_MORE_ITEMS;
      break;
    }
    names.push_back(Str_AnsiToWide(reinterpret_cast<const char*>(name.data())));
  }
  CryptReleaseContext(provider, 0);
  if (!complete) return std::nullopt;
  return names;
}

void DeleteContainer(const WString& name) {
  HCRYPTPROV unused = 0;
  CryptAcquireContextW(&unused, name.c_str(), MS_ENHANCED_PROV_W, PROV_RSA_FULL,
                       CRYPT_DELETEKEYSET);
}

constexpr DWORD kEncoding = X509_ASN_ENCODING | PKCS_7_ASN_ENCODING;
// Longer chains than this are not met; names that form a loop end here too.
constexpr size_t kMostIssuers = 8;

PfxFault FaultOf(PfxReading reading) {
  switch (reading) {
    case PfxReading::kRead:
      return PfxFault::kNone;
    case PfxReading::kWrongPassword:
      return PfxFault::kWrongPassword;
    case PfxReading::kDamaged:
      return PfxFault::kDamaged;
    case PfxReading::kUnknownProtection:
      return PfxFault::kUnknownProtection;
    case PfxReading::kNotPfx:
      break;
  }
  return PfxFault::kNotPfx;
}

PfxFault FaultOf(PfxKeyKind kind) {
  switch (kind) {
    case PfxKeyKind::kEc:
      return PfxFault::kEcKey;
    case PfxKeyKind::kEdwards:
      return PfxFault::kEdwardsKey;
    case PfxKeyKind::kRsa:
    case PfxKeyKind::kOther:
      break;
  }
  return PfxFault::kOtherKey;
}

WString NameOf(PCCERT_CONTEXT certificate) {
  WString name(
      CertGetNameStringW(certificate, CERT_NAME_SIMPLE_DISPLAY_TYPE, 0, nullptr, nullptr, 0), 0);
  CertGetNameStringW(certificate, CERT_NAME_SIMPLE_DISPLAY_TYPE, 0, nullptr, name.data(),
                     static_cast<DWORD>(name.size()));
  return WString(Str_FromBuffer(name));
}

bool IsSelfIssued(PCCERT_CONTEXT certificate) {
  CERT_INFO& info = *certificate->pCertInfo;
  return CertCompareCertificateName(X509_ASN_ENCODING, &info.Subject, &info.Issuer);
}

bool Issued(PCCERT_CONTEXT issuer, PCCERT_CONTEXT certificate) {
  return issuer != certificate &&
         CertCompareCertificateName(X509_ASN_ENCODING, &issuer->pCertInfo->Subject,
                                    &certificate->pCertInfo->Issuer);
}

// A certificate that issues another of the file is an authority's, not the signer's.
bool IssuesAnother(PCCERT_CONTEXT certificate, const std::vector<PCCERT_CONTEXT>& certificates) {
  return std::ranges::any_of(certificates,
                             [&](PCCERT_CONTEXT other) { return Issued(certificate, other); });
}

bool VerifiesAgainst(PCCERT_CONTEXT certificate, PCCERT_CONTEXT issuer) {
  return CryptVerifyCertificateSignature(0, X509_ASN_ENCODING, certificate->pbCertEncoded,
                                         certificate->cbCertEncoded,
                                         &issuer->pCertInfo->SubjectPublicKeyInfo);
}

// The public key that a provider holds for its key pair.
Bytes PublicKeyInfo(HCRYPTPROV provider) {
  DWORD size = 0;
  if (!CryptExportPublicKeyInfo(provider, AT_KEYEXCHANGE, X509_ASN_ENCODING, nullptr, &size))
    return {};
  Bytes info(size);
  if (!CryptExportPublicKeyInfo(provider, AT_KEYEXCHANGE, X509_ASN_ENCODING,
                                reinterpret_cast<CERT_PUBLIC_KEY_INFO*>(info.data()), &size))
    return {};
  return info;
}

}  // namespace

PfxFault CPfxStore::Import(ByteSpan pfx, WStringView password) {
  Close();
  PfxParts parts = Pfx_Read(pfx, password);
  if (parts.reading != PfxReading::kRead) return FaultOf(parts.reading);
  std::vector<PCCERT_CONTEXT> certificates;
  const auto free_all = [&] {
    for (PCCERT_CONTEXT certificate : certificates) CertFreeCertificateContext(certificate);
  };
  for (const Bytes& encoded : parts.certificates) {
    PCCERT_CONTEXT certificate =
        CertCreateCertificateContext(kEncoding, encoded.data(), static_cast<DWORD>(encoded.size()));
    if (!certificate) {
      free_all();
      return PfxFault::kDamaged;
    }
    certificates.push_back(certificate);
  }
  // An end entity's certificate before those of authorities, so that a file with the key of its
  // issuer too signs as its holder.
  std::ranges::stable_partition(certificates, [&](PCCERT_CONTEXT certificate) {
    return !IssuesAnother(certificate, certificates);
  });
  PfxFault fault = PfxFault::kNone;
  if (certificates.empty()) {
    fault = parts.keys.empty() ? PfxFault::kNotPfx : PfxFault::kNoCertificate;
  } else if (parts.keys.empty()) {
    fault = PfxFault::kNoKey;
  } else {
    PfxFault other = PfxFault::kNone;
    for (const Bytes& key : parts.keys) {
      const PfxFault taken = TakeKey(certificates, key);
      if (taken != PfxFault::kKeyMismatch && other == PfxFault::kNone) other = taken;
    }
    if (!signer_) fault = other != PfxFault::kNone ? other : PfxFault::kKeyMismatch;
  }
  for (Bytes& key : parts.keys) SecureZeroMemory(key.data(), key.size());
  if (fault == PfxFault::kNone) {
    if (parts.keys.size() > 1) notes_.push_back({PfxNote::Kind::kKeyChosen, NameOf(signer_)});
    CarryIssuers(certificates);
  }
  free_all();
  if (fault != PfxFault::kNone) Close();
  return fault;
}

// Takes the key when it belongs to a certificate of the file, unless an earlier key was taken
// for a certificate that comes first.
PfxFault CPfxStore::TakeKey(const std::vector<PCCERT_CONTEXT>& certificates, ByteSpan key) {
  const PfxKey read = Pfx_ReadKey(key);
  if (read.kind != PfxKeyKind::kRsa) return FaultOf(read.kind);
  if (read.blob.empty()) return PfxFault::kOtherKey;
  // Not every system keeps the key pair of a provider without a container in memory alone: the
  // key goes into a container that only this store names, and that goes with it.
  const WString container =
      Str_Format(W("%s%s-%u"), kContainerStart, File_ProcessTag(), g_containers.fetch_add(1) + 1);
  HCRYPTPROV provider = 0;
  if (!CryptAcquireContextW(&provider, container.c_str(), MS_ENHANCED_PROV_W, PROV_RSA_FULL,
                            CRYPT_NEWKEYSET))
    return PfxFault::kOtherKey;
  const auto discard = [&] {
    CryptReleaseContext(provider, 0);
    DeleteContainer(container);
  };
  HCRYPTKEY handle = 0;
  const bool imported = CryptImportKey(provider, read.blob.data(),
                                       static_cast<DWORD>(read.blob.size()), 0, 0, &handle);
  SecureZeroMemory(const_cast<uint8_t*>(read.blob.data()), read.blob.size());
  if (handle) CryptDestroyKey(handle);
  const Bytes public_key = imported ? PublicKeyInfo(provider) : Bytes();
  if (public_key.empty()) {
    discard();
    return PfxFault::kOtherKey;
  }
  auto* info = reinterpret_cast<CERT_PUBLIC_KEY_INFO*>(const_cast<uint8_t*>(public_key.data()));
  const auto owner = std::ranges::find_if(certificates, [&](PCCERT_CONTEXT certificate) {
    return CertComparePublicKeyInfo(X509_ASN_ENCODING, info,
                                    &certificate->pCertInfo->SubjectPublicKeyInfo);
  });
  const bool earlier_first =
      signer_ && std::ranges::find_if(certificates, [&](PCCERT_CONTEXT certificate) {
                   return CertCompareCertificate(X509_ASN_ENCODING, certificate->pCertInfo,
                                                 signer_->pCertInfo);
                 }) <= owner;
  if (owner == certificates.end() || earlier_first) {
    discard();
    return owner == certificates.end() ? PfxFault::kKeyMismatch : PfxFault::kNone;
  }
  Close();
  store_ = CertOpenStore(CERT_STORE_PROV_MEMORY, 0, 0, 0, nullptr);
  PCCERT_CONTEXT added = nullptr;
  if (!store_ || !CertAddCertificateContextToStore(store_, *owner, CERT_STORE_ADD_ALWAYS, &added)) {
    discard();
    return PfxFault::kOtherKey;
  }
  // The provider stays this object's, to be released after the store.
  CERT_KEY_CONTEXT context{};
  context.cbSize = sizeof(context);
  context.hCryptProv = provider;
  context.dwKeySpec = AT_KEYEXCHANGE;
  CertSetCertificateContextProperty(added, CERT_KEY_CONTEXT_PROP_ID,
                                    CERT_STORE_NO_CRYPT_RELEASE_FLAG, &context);
  provider_ = provider;
  container_ = container;
  signer_ = added;
  return PfxFault::kNone;
}

// The issuers by name, nearest first, each while the one below verifies against it: an issuer
// that does not vouch for the certificate below it, or one whose own signature fails against
// the next, is named and goes no further with the signature.
void CPfxStore::CarryIssuers(const std::vector<PCCERT_CONTEXT>& certificates) {
  std::vector<PCCERT_CONTEXT> chain{signer_};
  while (chain.size() <= kMostIssuers && !IsSelfIssued(chain.back())) {
    const auto issuer = std::ranges::find_if(certificates, [&](PCCERT_CONTEXT certificate) {
      return Issued(certificate, chain.back()) &&
             std::ranges::none_of(chain, [&](PCCERT_CONTEXT known) {
               return CertCompareCertificate(X509_ASN_ENCODING, known->pCertInfo,
                                             certificate->pCertInfo);
             });
    });
    if (issuer == certificates.end()) break;
    if (!VerifiesAgainst(chain.back(), *issuer)) {
      if (chain.size() == 1) {
        notes_.push_back({PfxNote::Kind::kIssuerNotCarried, NameOf(*issuer)});
      } else {
        notes_.push_back({PfxNote::Kind::kIssuerNotCarried, NameOf(chain.back())});
        chain.pop_back();
      }
      break;
    }
    chain.push_back(*issuer);
  }
  // A verifier brings the root that it trusts.
  for (size_t i = 1; i < chain.size(); ++i) {
    if (!IsSelfIssued(chain[i]))
      CertAddCertificateContextToStore(store_, chain[i], CERT_STORE_ADD_ALWAYS, nullptr);
  }
}

void CPfxStore::Close() {
  if (signer_) CertFreeCertificateContext(std::exchange(signer_, nullptr));
  if (store_) CertCloseStore(std::exchange(store_, nullptr), 0);
  if (provider_) CryptReleaseContext(std::exchange(provider_, 0), 0);
  if (!container_.empty()) DeleteContainer(std::exchange(container_, WString()));
  notes_.clear();
}

void CPfxStore::SweepContainers() {
  for (const WString& name : ListContainers().value_or(std::vector<WString>())) {
    if (!name.starts_with(kContainerStart)) continue;
    const WStringView tag = WStringView(name).substr(kContainerStart.size());
    const size_t number = tag.rfind(W("-"));
    if (number != WStringView::npos && File_IsProcessGone(tag.substr(0, number)))
      DeleteContainer(name);
  }
}
