#include "base/crypto/aes.h"

#include <algorithm>
#include <bit>

namespace {

constexpr uint8_t Multiply(uint8_t a, uint8_t b) {
  uint8_t product = 0;
  for (; b != 0; b >>= 1) {
    if (b & 1) product ^= a;
    a = static_cast<uint8_t>(a << 1 ^ (a & 0x80 ? 0x1B : 0));
  }
  return product;
}

// One direction of the cipher: its S-box, and the S-box followed by the column mixing.
struct Tables {
  std::array<uint8_t, 256> box{};
  std::array<uint32_t, 256> round{};
};

constexpr Tables MakeTables(bool inverse) {
  std::array<uint8_t, 256> reciprocal{};
  // 0xF6 is the reciprocal of the generator 3.
  for (uint8_t power = 1, inverse_power = 1, i = 0; i < 255; ++i) {
    reciprocal[power] = inverse_power;
    power = Multiply(power, 3);
    inverse_power = Multiply(inverse_power, 0xF6);
  }
  Tables tables;
  for (unsigned x = 0; x < 256; ++x) {
    uint8_t s = 0x63;
    for (int shift = 0; shift < 5; ++shift) s ^= std::rotl(reciprocal[x], shift);
    tables.box[inverse ? s : x] = static_cast<uint8_t>(inverse ? x : s);
  }
  const auto factors =
      inverse ? std::array<uint8_t, 4>{14, 9, 13, 11} : std::array<uint8_t, 4>{2, 1, 1, 3};
  for (unsigned x = 0; x < 256; ++x) {
    for (const uint8_t factor : factors) {
      tables.round[x] = tables.round[x] << 8 | Multiply(tables.box[x], factor);
    }
  }
  return tables;
}

constexpr Tables kForward = MakeTables(false);
constexpr Tables kInverse = MakeTables(true);

uint32_t LoadWord(const uint8_t* bytes) {
  return uint32_t{bytes[0]} << 24 | bytes[1] << 16 | bytes[2] << 8 | bytes[3];
}

// These take byte 0 of `a`, byte 1 of `b`, and so on.
uint32_t Substitute(const Tables& tables, uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
  return uint32_t{tables.box[a >> 24]} << 24 | tables.box[b >> 16 & 0xFF] << 16 |
         tables.box[c >> 8 & 0xFF] << 8 | tables.box[d & 0xFF];
}

uint32_t SubstituteAndMix(const Tables& tables, uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
  return tables.round[a >> 24] ^ std::rotr(tables.round[b >> 16 & 0xFF], 8) ^
         std::rotr(tables.round[c >> 8 & 0xFF], 16) ^ std::rotr(tables.round[d & 0xFF], 24);
}

uint32_t SubstituteWord(uint32_t word) { return Substitute(kForward, word, word, word, word); }

// Rows shift left by kShift columns a row: 1 to encrypt, 3 to decrypt.
template <int kShift>
void RunRounds(const Tables& tables, const uint32_t* keys, int rounds, const uint8_t* input,
               uint8_t* output) {
  std::array<uint32_t, 4> state, next;
  for (int c = 0; c < 4; ++c) state[c] = LoadWord(input + 4 * c) ^ *keys++;
  for (int round = 1; round <= rounds; ++round, state = next) {
#pragma GCC unroll 4
    for (int c = 0; c < 4; ++c) {
      const uint32_t w = state[c], x = state[(c + kShift) % 4], y = state[(c + 2) % 4],
                     z = state[(c + 3 * kShift) % 4];
      next[c] = *keys++ ^ (round < rounds ? SubstituteAndMix(tables, w, x, y, z)
                                          : Substitute(tables, w, x, y, z));
    }
  }
  for (int i = 0; i < 16; ++i) output[i] = static_cast<uint8_t>(state[i / 4] >> (24 - i % 4 * 8));
}

}  // namespace

bool CAes::SetKey(ByteSpan key) {
  if (key.size() != 16 && key.size() != 24 && key.size() != 32) return false;
  const int key_words = static_cast<int>(key.size() / 4);
  rounds_ = key_words + 6;
  const int total = 4 * (rounds_ + 1);

  uint8_t constant = 1;
  for (int i = 0; i < key_words; ++i) encrypt_keys_[i] = LoadWord(&key[4 * i]);
  for (int i = key_words; i < total; ++i) {
    uint32_t word = encrypt_keys_[i - 1];
    if (i % key_words == 0) {
      word = SubstituteWord(std::rotl(word, 8)) ^ uint32_t { constant } << 24;
      constant = Multiply(constant, 2);
    } else if (key_words == 8 && i % key_words == 4) {
      word = SubstituteWord(word);
    }
    encrypt_keys_[i] = encrypt_keys_[i - key_words] ^ word;
  }

  // The equivalent inverse cipher takes the rounds backwards, the inner ones unmixed.
  for (int i = 0; i < total; ++i) {
    const uint32_t word = encrypt_keys_[4 * (rounds_ - i / 4) + i % 4];
    const uint32_t s = SubstituteWord(word);
    decrypt_keys_[i] = i < 4 || i >= total - 4 ? word : SubstituteAndMix(kInverse, s, s, s, s);
  }
  return true;
}

void CAes::SetIv(ByteSpan iv) { std::ranges::copy(iv.first(kBlockSize), chain_.begin()); }

void CAes::EncryptBlock(const uint8_t* input, uint8_t* output) const {
  RunRounds<1>(kForward, encrypt_keys_.data(), rounds_, input, output);
}

void CAes::DecryptBlock(const uint8_t* input, uint8_t* output) const {
  RunRounds<3>(kInverse, decrypt_keys_.data(), rounds_, input, output);
}

void CAes::EncryptCbc(ByteSpan input, uint8_t* output) {
  for (; input.size() >= kBlockSize; input = input.subspan(kBlockSize)) {
    for (size_t i = 0; i < kBlockSize; ++i) chain_[i] ^= input[i];
    EncryptBlock(chain_.data(), chain_.data());
    output = std::ranges::copy(chain_, output).out;
  }
}

void CAes::DecryptCbc(ByteSpan input, uint8_t* output) {
  for (; input.size() >= kBlockSize; input = input.subspan(kBlockSize)) {
    const auto previous = chain_;
    SetIv(input);
    DecryptBlock(chain_.data(), output);
    for (const uint8_t byte : previous) *output++ ^= byte;
  }
}
