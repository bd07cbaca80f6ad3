#include "imaging/coders/jbig2/coding/jbig2_int_contexts.h"

#include <bit>
#include <cstdlib>

namespace {

// Class n is announced by n 1 bits and, except for the last, a 0 bit.
constexpr struct {
  int bits;
  int64_t offset;
} kClasses[] = {{2, 0}, {4, 4}, {6, 20}, {8, 84}, {12, 340}, {32, 4436}};
constexpr size_t kLastClass = std::size(kClasses) - 1;

unsigned NextContext(unsigned previous, unsigned bit) {
  const unsigned next = previous << 1 | bit;
  return previous < 256 ? next : (next & 511) | 256;
}

}  // namespace

std::optional<int64_t> CJbig2IntContexts::Decode(CMqDecoder& decoder) {
  unsigned context = 1;
  const auto decode = [&] {
    const unsigned bit = decoder.DecodeBit(contexts_[context]);
    context = NextContext(context, bit);
    return bit;
  };
  const bool negative = decode();
  size_t kind = 0;
  while (kind < kLastClass && decode()) ++kind;
  int64_t value = 0;
  for (int i = 0; i < kClasses[kind].bits; ++i) value = value << 1 | decode();
  value += kClasses[kind].offset;
  if (negative && value == 0) return std::nullopt;
  return negative ? -value : value;
}

void CJbig2IntContexts::Encode(CMqEncoder& encoder, std::optional<int64_t> value) {
  unsigned context = 1;
  const auto encode = [&](unsigned bit) {
    encoder.EncodeBit(bit, contexts_[context]);
    context = NextContext(context, bit);
  };
  encode(!value || *value < 0);
  const int64_t magnitude = std::abs(value.value_or(0));
  size_t kind = 0;
  for (; kind < kLastClass && magnitude >= kClasses[kind + 1].offset; ++kind) encode(1);
  if (kind < kLastClass) encode(0);
  for (int i = kClasses[kind].bits; i-- > 0;) encode((magnitude - kClasses[kind].offset) >> i & 1);
}

CJbig2IaidContexts::CJbig2IaidContexts(size_t symbol_count)
    : contexts_(std::bit_ceil(symbol_count)) {}

uint32_t CJbig2IaidContexts::Decode(CMqDecoder& decoder) {
  size_t path = 1;
  while (path < contexts_.size()) path = path << 1 | decoder.DecodeBit(contexts_[path]);
  return static_cast<uint32_t>(path - contexts_.size());
}

void CJbig2IaidContexts::Encode(CMqEncoder& encoder, uint32_t id) {
  const size_t path = contexts_.size() + id;
  for (int i = std::countr_zero(contexts_.size()); i-- > 0;) {
    encoder.EncodeBit(path >> i & 1, contexts_[path >> (i + 1)]);
  }
}
