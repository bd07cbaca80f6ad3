#include "base/crypto/md5.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "base/crypto/block_feed.h"

namespace {

static_assert(std::endian::native == std::endian::little);

// floor(2^32 * |sin(i + 1)|)
constexpr uint32_t kSines[64] = {
    0xD76AA478, 0xE8C7B756, 0x242070DB, 0xC1BDCEEE, 0xF57C0FAF, 0x4787C62A, 0xA8304613, 0xFD469501,
    0x698098D8, 0x8B44F7AF, 0xFFFF5BB1, 0x895CD7BE, 0x6B901122, 0xFD987193, 0xA679438E, 0x49B40821,
    0xF61E2562, 0xC040B340, 0x265E5A51, 0xE9B6C7AA, 0xD62F105D, 0x02441453, 0xD8A1E681, 0xE7D3FBC8,
    0x21E1CDE6, 0xC33707D6, 0xF4D50D87, 0x455A14ED, 0xA9E3E905, 0xFCEFA3F8, 0x676F02D9, 0x8D2A4C8A,
    0xFFFA3942, 0x8771F681, 0x6D9D6122, 0xFDE5380C, 0xA4BEEA44, 0x4BDECFA9, 0xF6BB4B60, 0xBEBFBC70,
    0x289B7EC6, 0xEAA127FA, 0xD4EF3085, 0x04881D05, 0xD9D4D039, 0xE6DB99E5, 0x1FA27CF8, 0xC4AC5665,
    0xF4292244, 0x432AFF97, 0xAB9423A7, 0xFC93A039, 0x655B59C3, 0x8F0CCC92, 0xFFEFF47D, 0x85845DD1,
    0x6FA87E4F, 0xFE2CE6E0, 0xA3014314, 0x4E0811A1, 0xF7537E82, 0xBD3AF235, 0x2AD7D2BB, 0xEB86D391,
};
constexpr int kShifts[4][4] = {{7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};
constexpr size_t kLengthOffset = 56;

}  // namespace

Md5Digest CMd5::Of(ByteSpan data) {
  CMd5 md5;
  md5.Update(data);
  return md5.Final();
}

void CMd5::Init() {
  byte_count_ = 0;
  state_ = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476};
}

void CMd5::Update(ByteSpan data) {
  Crypt_FeedBlocks(buffer_, byte_count_, data, [this](const uint8_t* block) { Transform(block); });
}

Md5Digest CMd5::Final() const {
  static constexpr uint8_t kPadding[64] = {0x80};
  CMd5 copy = *this;
  copy.Update({kPadding, (kLengthOffset - 1 - byte_count_) % buffer_.size() + 1});
  copy.Update(std::bit_cast<std::array<uint8_t, 8>>(byte_count_ * 8));
  return std::bit_cast<Md5Digest>(copy.state_);
}

void CMd5::Transform(const uint8_t* block) {
  uint32_t words[16];
  std::memcpy(words, block, sizeof words);
  uint32_t a = state_[0], b = state_[1], c = state_[2], d = state_[3];
#pragma GCC unroll 64
  for (int i = 0; i < 64; ++i) {
    const int round = i / 16;
    const uint32_t mixes[] = {(b & c) | (~b & d), (d & b) | (~d & c), b ^ c ^ d, c ^ (b | ~d)};
    const int indexes[] = {i, 5 * i + 1, 3 * i + 5, 7 * i};
    const uint32_t sum = a + mixes[round] + kSines[i] + words[indexes[round] % 16];
    a = d;
    d = c;
    c = b;
    b += std::rotl(sum, kShifts[round][i % 4]);
  }
  state_ = {state_[0] + a, state_[1] + b, state_[2] + c, state_[3] + d};
}

Md5Digest Crypt_HmacMd5(ByteSpan key, ByteSpan message) {
  constexpr size_t kBlockSize = 64;
  std::array<uint8_t, kBlockSize> padded{};
  if (key.size() > kBlockSize) {
    const Md5Digest short_key = CMd5::Of(key);
    std::copy(short_key.begin(), short_key.end(), padded.begin());
  } else {
    std::copy(key.begin(), key.end(), padded.begin());
  }
  std::array<uint8_t, kBlockSize> inner, outer;
  for (size_t i = 0; i < kBlockSize; ++i) {
    inner[i] = padded[i] ^ 0x36;
    outer[i] = padded[i] ^ 0x5C;
  }
  CMd5 md5;
  md5.Update(inner);
  md5.Update(message);
  const Md5Digest first = md5.Final();
  md5.Init();
  md5.Update(outer);
  md5.Update(first);
  return md5.Final();
}
