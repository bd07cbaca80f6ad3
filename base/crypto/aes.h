#pragma once

#include <array>

#include "base/types.h"

// FIPS-197. Outputs may be the inputs; padding is the caller's business.
class CAes {
 public:
  static constexpr size_t kBlockSize = 16;

  // False unless the key has 16, 24 or 32 bytes.
  bool SetKey(ByteSpan key);
  // Starts a CBC chain from the first 16 bytes; consecutive calls continue it.
  void SetIv(ByteSpan iv);

  void EncryptBlock(const uint8_t* input, uint8_t* output) const;
  void DecryptBlock(const uint8_t* input, uint8_t* output) const;
  // Over the whole blocks of `input`.
  void EncryptCbc(ByteSpan input, uint8_t* output);
  void DecryptCbc(ByteSpan input, uint8_t* output);

 private:
  std::array<uint8_t, kBlockSize> chain_{};
  std::array<uint32_t, 60> encrypt_keys_{};
  std::array<uint32_t, 60> decrypt_keys_{};
  int rounds_ = 0;
};
