#pragma once

#include "base/types.h"

// What a PKCS #12 certificate file holds, as far as it can be told without the system importing
// it: a system that cannot import a file says so with the error of a wrong password.
enum class PfxContents {
  kUnknown,        // not read: a layout or protection that is not looked into
  kWrongPassword,  // its integrity check fails with the password
  kNoKey,          // certificates without a private key
  kRsaKey,
  kEcKey,
  kEdwardsKey,
  kOtherKey,
};

PfxContents Cert_ExaminePfx(ByteSpan pfx, WStringView password);
