#pragma once

#include "base/error.h"
#include "base/types.h"

// Empty fields are left out of the certificate.
struct SelfSignedIdentity {
  WString name;
  WString unit;
  WString organisation;
  WString email;
  WString country;  // two letters
  uint32_t key_bits = 1024;
};

// A new RSA key with a certificate that is valid for five years. Nothing stays after a failure.

// Into the user's key store and personal certificates; gives the certificate's SHA-1 hash.
ErrCode Cert_CreateIdInStore(const SelfSignedIdentity& identity, Bytes* thumbprint);
// As a PKCS #12 file, which alone holds the key.
ErrCode Cert_CreateIdFile(const SelfSignedIdentity& identity, WStringView password,
                          WStringView path);

// Where the file of an ID of this name belongs, below the user's documents.
WString Cert_GetIdFilePath(WStringView name);
