#include "base/crypto/rc4.h"

#include <numeric>
#include <utility>

void CRc4::SetKey(ByteSpan key) {
  std::iota(s_.begin(), s_.end(), 0);
  i_ = j_ = 0;
  if (key.empty()) return;
  uint8_t j = 0;
  for (size_t i = 0, k = 0; i < s_.size(); ++i, k = k + 1 < key.size() ? k + 1 : 0) {
    j = static_cast<uint8_t>(j + s_[i] + key[k]);
    std::swap(s_[i], s_[j]);
  }
}

void CRc4::Crypt(ByteSpan input, uint8_t* output) {
  uint8_t i = i_, j = j_;
  for (const uint8_t byte : input) {
    const uint8_t first = s_[++i];
    j = static_cast<uint8_t>(j + first);
    const uint8_t second = std::exchange(s_[j], first);
    s_[i] = second;
    *output++ = byte ^ s_[(first + second) & 0xFF];
  }
  i_ = i;
  j_ = j;
}
