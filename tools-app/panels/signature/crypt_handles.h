#pragma once

#include "base/error.h"
#include "base/types.h"
#include "base/win/scoped_handle.h"
// After windows.h.
#include <wincrypt.h>

inline void Cert_ReleaseProvider(HCRYPTPROV provider) { CryptReleaseContext(provider, 0); }
inline void Cert_CloseStore(HCERTSTORE store) { CertCloseStore(store, 0); }

using CScopedCryptProvider = CScopedResource<HCRYPTPROV, Cert_ReleaseProvider>;
using CScopedCryptKey = CScopedResource<HCRYPTKEY, CryptDestroyKey>;
using CScopedCertStore = CScopedResource<HCERTSTORE, Cert_CloseStore>;
using CScopedCertificate = CScopedResource<PCCERT_CONTEXT, CertFreeCertificateContext>;

// The result of a CryptoAPI call.
inline ErrCode Cert_Check(bool succeeded) { return succeeded ? kOk : Err_LastSystemError(); }

// Runs call(buffer, &size) to learn the size, and again for the bytes.
template <typename Call>
ErrCode Cert_Fetch(Bytes* output, Call call) {
  DWORD size = 0;
  RETURN_IF_FAILED(Cert_Check(call(nullptr, &size)));
  output->resize(size);
  RETURN_IF_FAILED(Cert_Check(call(output->data(), &size)));
  output->resize(size);
  return kOk;
}

// A null container gives a provider whose keys live only as long as it does.
inline ErrCode Cert_OpenProvider(const wchar_t* container, CScopedCryptProvider* provider) {
  HCRYPTPROV handle = 0;
  RETURN_IF_FAILED(
      Cert_Check(CryptAcquireContextW(&handle, container, MS_ENHANCED_PROV_W, PROV_RSA_FULL,
                                      container ? CRYPT_NEWKEYSET : CRYPT_VERIFYCONTEXT)));
  provider->Reset(handle);
  return kOk;
}

inline ErrCode Cert_FillRandom(MutableByteSpan bytes) {
  CScopedCryptProvider provider;
  RETURN_IF_FAILED(Cert_OpenProvider(nullptr, &provider));
  return Cert_Check(CryptGenRandom(provider.Get(), bytes.size(), bytes.data()));
}
