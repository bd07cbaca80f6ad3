#pragma once

#include <cstdint>
#include <string>

enum class PdfEncryptionKind { kNone, kRc4, kAes };

struct PdfSecuritySettings {
  PdfEncryptionKind kind = PdfEncryptionKind::kNone;
  int key_length = 40;  // bits
  uint32_t permissions = 0;
  std::string user_password;
  std::string owner_password;
};
