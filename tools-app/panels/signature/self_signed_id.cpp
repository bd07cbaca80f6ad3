#include "tools-app/panels/signature/self_signed_id.h"

#include <algorithm>

#include "base/io/file_system.h"
#include "base/scope_exit.h"
#include "base/text/path.h"
#include "base/text/string_util.h"
#include "base/text/unicode.h"
#include "tools-app/model/records/certificates.h"
#include "tools-app/panels/signature/crypt_handles.h"
#include "tools-app/panels/signature/pkcs12.h"
#include "tools-app/settings/settings_entry.h"

namespace {

constexpr int kValidYears = 5;

bool IsPrintable(WStringView text) {
  return Str_IsAscii(text) && std::ranges::all_of(text, [](WChar c) {
           return iswalnum(c) || WStringView(L" '()+,-./:=?").find(c) != WStringView::npos;
         });
}

ErrCode Encode(const char* type, const void* record, Bytes* output) {
  return Cert_Fetch(output, [&](BYTE* buffer, DWORD* size) {
    return CryptEncodeObject(X509_ASN_ENCODING, type, record, buffer, size);
  });
}

// One relative name with all the attributes.
ErrCode EncodeName(const SelfSignedIdentity& identity, Bytes* name) {
  const std::pair<const char*, const WString*> fields[] = {
      {szOID_COMMON_NAME, &identity.name},
      {szOID_ORGANIZATIONAL_UNIT_NAME, &identity.unit},
      {szOID_ORGANIZATION_NAME, &identity.organisation},
      {szOID_RSA_emailAddr, &identity.email},
      {szOID_COUNTRY_NAME, &identity.country}};
  std::vector<CERT_RDN_ATTR> attributes;
  for (const auto& [oid, text] : fields) {
    if (text->empty()) continue;
    DWORD type = IsPrintable(*text) ? CERT_RDN_PRINTABLE_STRING : CERT_RDN_BMP_STRING;
    if (text == &identity.email) type = CERT_RDN_IA5_STRING;
    attributes.push_back({const_cast<char*>(oid),
                          type,
                          {static_cast<DWORD>(text->size() * sizeof(WChar)),
                           reinterpret_cast<BYTE*>(const_cast<WChar*>(text->data()))}});
  }
  CERT_RDN relative = {static_cast<DWORD>(attributes.size()), attributes.data()};
  const CERT_NAME_INFO info = {1, &relative};
  return Encode(X509_UNICODE_NAME, &info, name);
}

void SetValidity(CERT_INFO* info) {
  SYSTEMTIME time;
  GetSystemTime(&time);
  SystemTimeToFileTime(&time, &info->NotBefore);
  time.wYear += kValidYears;
  if (time.wMonth == 2 && time.wDay == 29) time.wDay = 28;
  SystemTimeToFileTime(&time, &info->NotAfter);
}

CRYPT_DATA_BLOB BlobOf(MutableByteSpan bytes) {
  return {static_cast<DWORD>(bytes.size()), bytes.data()};
}

ErrCode SignCertificate(HCRYPTPROV provider, const SelfSignedIdentity& identity,
                        Bytes* certificate) {
  Bytes name, usage, public_key, serial(8);
  RETURN_IF_FAILED(EncodeName(identity, &name));
  BYTE usage_bits = CERT_DIGITAL_SIGNATURE_KEY_USAGE | CERT_DATA_ENCIPHERMENT_KEY_USAGE;
  const CRYPT_BIT_BLOB usage_blob = {1, &usage_bits, 0};
  RETURN_IF_FAILED(Encode(X509_KEY_USAGE, &usage_blob, &usage));
  RETURN_IF_FAILED(Cert_Fetch(&public_key, [&](BYTE* buffer, DWORD* size) {
    return CryptExportPublicKeyInfo(provider, AT_SIGNATURE, X509_ASN_ENCODING,
                                    reinterpret_cast<CERT_PUBLIC_KEY_INFO*>(buffer), size);
  }));
  RETURN_IF_FAILED(Cert_FillRandom(serial));
  serial.back() = (serial.back() & 0x3F) | 0x40;  // the highest byte: positive and not zero

  CERT_EXTENSION extension = {const_cast<char*>(szOID_KEY_USAGE), FALSE, BlobOf(usage)};
  CERT_INFO info = {
      .dwVersion = CERT_V3,
      .SerialNumber = BlobOf(serial),
      .SignatureAlgorithm = {const_cast<char*>(szOID_RSA_SHA1RSA)},
      .Issuer = BlobOf(name),
      .Subject = BlobOf(name),
      .SubjectPublicKeyInfo = *reinterpret_cast<CERT_PUBLIC_KEY_INFO*>(public_key.data()),
      .cExtension = 1,
      .rgExtension = &extension,
  };
  SetValidity(&info);
  return Cert_Fetch(certificate, [&](BYTE* buffer, DWORD* size) {
    return CryptSignAndEncodeCertificate(provider, AT_SIGNATURE, X509_ASN_ENCODING,
                                         X509_CERT_TO_BE_SIGNED, &info, &info.SignatureAlgorithm,
                                         nullptr, buffer, size);
  });
}

struct NewId {
  ErrCode Create(const SelfSignedIdentity& identity, const wchar_t* container) {
    RETURN_IF_FAILED(Cert_OpenProvider(container, &provider));
    HCRYPTKEY handle = 0;
    RETURN_IF_FAILED(Cert_Check(CryptGenKey(provider.Get(), AT_SIGNATURE,
                                            identity.key_bits << 16 | CRYPT_EXPORTABLE, &handle)));
    key.Reset(handle);
    return SignCertificate(provider.Get(), identity, &certificate);
  }

  CScopedCryptProvider provider;
  CScopedCryptKey key;
  Bytes certificate;
};

ErrCode AddToStore(ByteSpan encoded, WString container, Bytes* thumbprint) {
  const CScopedCertificate certificate(
      CertCreateCertificateContext(X509_ASN_ENCODING, encoded.data(), encoded.size()));
  RETURN_IF_FAILED(Cert_Check(certificate.Get()));
  const CRYPT_KEY_PROV_INFO link = {
      container.data(), const_cast<wchar_t*>(MS_ENHANCED_PROV_W), PROV_RSA_FULL, 0, 0, nullptr,
      AT_SIGNATURE};
  RETURN_IF_FAILED(Cert_Check(
      CertSetCertificateContextProperty(certificate.Get(), CERT_KEY_PROV_INFO_PROP_ID, 0, &link)));
  *thumbprint = Cert_GetHash(certificate.Get());
  const CScopedCertStore store(CertOpenSystemStoreW(0, L"MY"));
  return Cert_Check(store &&
                    CertAddCertificateContextToStore(store.Get(), certificate.Get(),
                                                     CERT_STORE_ADD_REPLACE_EXISTING, nullptr));
}

}  // namespace

ErrCode Cert_CreateIdInStore(const SelfSignedIdentity& identity, Bytes* thumbprint) {
  Bytes random(16);
  RETURN_IF_FAILED(Cert_FillRandom(random));
  const WString container = Str_AnsiToWide(Str_ToHex(random));
  CScopeExit discard([&] {
    HCRYPTPROV unused = 0;
    CryptAcquireContextW(&unused, container.c_str(), MS_ENHANCED_PROV_W, PROV_RSA_FULL,
                         CRYPT_DELETEKEYSET);
  });
  NewId id;
  RETURN_IF_FAILED(id.Create(identity, container.c_str()));
  RETURN_IF_FAILED(AddToStore(id.certificate, container, thumbprint));
  discard.Dismiss();
  return kOk;
}

ErrCode Cert_CreateIdFile(const SelfSignedIdentity& identity, WStringView password,
                          WStringView path) {
  NewId id;
  RETURN_IF_FAILED(id.Create(identity, nullptr));
  Bytes key_blob, file;
  RETURN_IF_FAILED(Cert_Fetch(&key_blob, [&](BYTE* buffer, DWORD* size) {
    return CryptExportKey(id.key.Get(), 0, PRIVATEKEYBLOB, 0, buffer, size);
  }));
  RETURN_IF_FAILED(Cert_BuildPkcs12(id.certificate, key_blob, password, &file));
  RETURN_IF_FAILED(File_CreateFolders(Path_Folder(path)));
  return File_WriteAll(path, file);
}

WString Cert_GetIdFilePath(WStringView name) {
  WString file_name(name);
  std::ranges::replace_if(
      file_name,
      [](WChar c) { return c < ' ' || WStringView(L"\\/:*?\"<>|").find(c) != WStringView::npos; },
      L'_');
  return Path_Join(App_GetMyDocumentsFolder(),
                   L"Morvane Software\\PDF-Korrin\\Security\\" + file_name + L".pfx");
}
