#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

#include "base/types.h"

// Feeds a message to a hash that works on blocks of 64 bytes: each whole block of the data goes
// to the transform where it stands, and what is short of a block waits in the buffer for more.
template <typename Transform>
void Crypt_FeedBlocks(std::array<uint8_t, 64>& buffer, uint64_t& byte_count, ByteSpan data,
                      Transform transform) {
  while (!data.empty()) {
    const size_t held = byte_count % buffer.size();
    const size_t count = std::min(data.size(), buffer.size() - held);
    if (count == buffer.size()) {
      transform(data.data());
    } else {
      std::copy_n(data.data(), count, buffer.data() + held);
      if (held + count == buffer.size()) transform(buffer.data());
    }
    byte_count += count;
    data = data.subspan(count);
  }
}
