#pragma once

#include "base/error.h"
#include "base/types.h"

// A password-protected PKCS #12 file (RFC 7292) of one certificate and its RSA key, which is given
// as a CryptoAPI PRIVATEKEYBLOB. We build it ourselves because the system's export needs a key
// that is stored with the user, and is missing from some systems.
ErrCode Cert_BuildPkcs12(ByteSpan certificate, ByteSpan key_blob, WStringView password,
                         Bytes* file);
