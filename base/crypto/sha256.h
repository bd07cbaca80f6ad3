#pragma once

#include <array>

#include "base/types.h"

using Sha256Digest = std::array<uint8_t, 32>;

// FIPS 180-4.
class CSha256 {
 public:
  CSha256() { Init(); }

  static Sha256Digest Of(ByteSpan data);

  void Init();
  void Update(ByteSpan data);
  // The digest of everything fed so far; the message may go on afterwards.
  Sha256Digest Final() const;

 private:
  void Transform(const uint8_t* block);

  std::array<uint8_t, 64> buffer_{};
  uint64_t byte_count_;
  std::array<uint32_t, 8> state_;
};
