#pragma once

#include <array>

#include "base/types.h"

using Md5Digest = std::array<uint8_t, 16>;

// RFC 1321.
class CMd5 {
 public:
  CMd5() { Init(); }

  static Md5Digest Of(ByteSpan data);

  void Init();
  void Update(ByteSpan data);
  // The digest of everything fed so far; the message may go on afterwards.
  Md5Digest Final() const;

 private:
  void Transform(const uint8_t* block);

  std::array<uint8_t, 64> buffer_{};
  uint64_t byte_count_;
  std::array<uint32_t, 4> state_;
};

// RFC 2104, with MD5.
Md5Digest Crypt_HmacMd5(ByteSpan key, ByteSpan message);
