#pragma once

#include <array>

#include "base/types.h"

class CRc4 {
 public:
  CRc4() = default;
  explicit CRc4(ByteSpan key) { SetKey(key); }

  void SetKey(ByteSpan key);
  // Encrypts or decrypts; `output` holds input.size() bytes and may be the input. The key stream
  // goes on from call to call.
  void Crypt(ByteSpan input, uint8_t* output);
  void Crypt(MutableByteSpan data) { Crypt(data, data.data()); }

 private:
  std::array<uint8_t, 256> s_{};
  uint8_t i_ = 0;
  uint8_t j_ = 0;
};
