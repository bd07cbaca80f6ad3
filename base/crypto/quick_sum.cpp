#include "base/crypto/quick_sum.h"

#include <bit>
#include <cstring>

namespace {

constexpr uint64_t kOdd = 0x9E3779B97F4A7C15;
constexpr uint64_t kOther = 0xD1B54A32D192ED03;

uint64_t Load(const uint8_t* at) {
  uint64_t word;
  std::memcpy(&word, at, sizeof word);
  return word;
}

// For a given sum, one to one in the word, and for a given word in the sum: no two words of one
// place leave the same lane. One product a word, which bounds the pace.
uint64_t Step(uint64_t sum, uint64_t word) { return std::rotl((sum + word) * kOdd, 29); }

uint64_t Spread(uint64_t sum) {
  sum ^= sum >> 31;
  sum *= kOther;
  sum ^= sum >> 29;
  sum *= kOdd;
  return sum ^ (sum >> 32);
}

}  // namespace

uint64_t Crypt_QuickSum(ByteSpan data) {
  const uint8_t* at = data.data();
  size_t left = data.size();
  // Lanes that do not wait on each other, enough to keep the multiplier busy.
  uint64_t lanes[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  for (; left >= 64; at += 64, left -= 64) {
    for (int i = 0; i < 8; ++i) lanes[i] = Step(lanes[i], Load(at + 8 * i));
  }
  uint64_t sum = data.size();
  for (const uint64_t lane : lanes) sum = Step(sum, Spread(lane));
  for (; left >= 8; at += 8, left -= 8) sum = Step(sum, Load(at));
  for (; left > 0; ++at, --left) sum = Step(sum, *at + 1);
  return Spread(sum);
}
