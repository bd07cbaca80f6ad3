#include "base/win/pfx_store.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "base/text/unicode.h"

namespace {

// The key containers of the user that the RSA providers share, or nothing when they cannot be
// listed.
std::optional<std::vector<std::string>> ListContainers() {
  HCRYPTPROV provider = 0;
  if (!CryptAcquireContextW(&provider, nullptr, nullptr, PROV_RSA_FULL, CRYPT_VERIFYCONTEXT))
    return std::nullopt;
  std::vector<std::string> names;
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
    names.emplace_back(reinterpret_cast<const char*>(name.data()));
  }
  CryptReleaseContext(provider, 0);
  if (!complete) return std::nullopt;
  return names;
}

struct KeyContainer {
  WString name;
  WString provider;
  DWORD type = 0;
  DWORD flags = 0;
};

std::string ProviderText(HCRYPTPROV provider, DWORD parameter) {
  DWORD size = 0;
  if (!CryptGetProvParam(provider, parameter, nullptr, &size, 0)) return {};
  std::vector<BYTE> text(size + 1, 0);
  if (!CryptGetProvParam(provider, parameter, text.data(), &size, 0)) return {};
  return reinterpret_cast<const char*>(text.data());
}

// The container that holds the key of a certificate: the one that it names, or the one of the
// provider that it carries.
std::optional<KeyContainer> ContainerOf(PCCERT_CONTEXT certificate) {
  DWORD size = 0;
  if (CertGetCertificateContextProperty(certificate, CERT_KEY_PROV_INFO_PROP_ID, nullptr, &size)) {
    std::vector<BYTE> buffer(size);
    if (!CertGetCertificateContextProperty(certificate, CERT_KEY_PROV_INFO_PROP_ID, buffer.data(),
                                           &size))
      return std::nullopt;
    const auto* info = reinterpret_cast<const CRYPT_KEY_PROV_INFO*>(buffer.data());
    if (!info->pwszContainerName || info->dwProvType == 0) return std::nullopt;
    return KeyContainer{info->pwszContainerName, info->pwszProvName ? info->pwszProvName : L"",
                        info->dwProvType, info->dwFlags & CRYPT_MACHINE_KEYSET};
  }
  CERT_KEY_CONTEXT attached{};
  size = sizeof(attached);
  if (!CertGetCertificateContextProperty(certificate, CERT_KEY_CONTEXT_PROP_ID, &attached, &size) ||
      attached.dwKeySpec == CERT_NCRYPT_KEY_SPEC)
    return std::nullopt;
  KeyContainer container{Str_AnsiToWide(ProviderText(attached.hCryptProv, PP_CONTAINER)),
                         Str_AnsiToWide(ProviderText(attached.hCryptProv, PP_NAME))};
  size = sizeof(container.type);
  if (container.name.empty() ||
      !CryptGetProvParam(attached.hCryptProv, PP_PROVTYPE, reinterpret_cast<BYTE*>(&container.type),
                         &size, 0))
    return std::nullopt;
  return container;
}

}  // namespace

bool CPfxStore::Import(ByteSpan pfx, const wchar_t* password) {
  Close();
  const std::optional<std::vector<std::string>> before = ListContainers();
  before_known_ = before.has_value();
  containers_before_ = before.value_or(std::vector<std::string>());
  CRYPT_DATA_BLOB blob{static_cast<DWORD>(pfx.size()), const_cast<BYTE*>(pfx.data())};
  store_ = PFXImportCertStore(&blob, password, PKCS12_NO_PERSIST_KEY);
  return store_ != nullptr;
}

void CPfxStore::Close() {
  if (!store_) return;
  std::vector<KeyContainer> made;
  for (PCCERT_CONTEXT certificate = CertEnumCertificatesInStore(store_, nullptr); certificate;
       certificate = CertEnumCertificatesInStore(store_, certificate)) {
    std::optional<KeyContainer> container = ContainerOf(certificate);
    if (!container || !before_known_ ||
        std::ranges::find(containers_before_, Str_WideToAnsi(container->name)) !=
            containers_before_.end())
      continue;
    made.push_back(std::move(*container));
  }
  // The providers that the certificates carry go with the store.
  CertCloseStore(std::exchange(store_, nullptr), 0);
  for (const KeyContainer& container : made) {
    HCRYPTPROV unused = 0;
    CryptAcquireContextW(&unused, container.name.c_str(),
                         container.provider.empty() ? nullptr : container.provider.c_str(),
                         container.type, CRYPT_DELETEKEYSET | container.flags);
  }
}
