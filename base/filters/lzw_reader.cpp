#include "base/filters/lzw_reader.h"

#include <algorithm>

namespace {

constexpr unsigned kClearCode = 256;
constexpr unsigned kEndCode = 257;
constexpr unsigned kFirstFreeCode = 258;
constexpr unsigned kFirstWidth = 9;
constexpr unsigned kMaxWidth = 12;
constexpr unsigned kTableSize = 1 << kMaxWidth;

// The code from which codes take one bit more.
unsigned WidenAt(unsigned width, unsigned lead) {
  return width < kMaxWidth ? (1u << width) - lead : kTableSize + 1;
}

}  // namespace

CLzwReader::CLzwReader(ByteSpan input, bool early_change, MoreInput more)
    : input_(input), more_(std::move(more)), table_(kTableSize) {
  // A first clear code with its low bits first marks the old TIFF variant, which widens late.
  is_low_bits_first_ = input.size() >= 2 && input[0] == 0 && (input[1] & 1) != 0;
  lead_ = !is_low_bits_first_ && early_change ? 1 : 0;
  for (unsigned byte = 0; byte < kClearCode; ++byte) {
    table_[byte].byte = table_[byte].first = static_cast<uint8_t>(byte);
  }
  Clear();
}

void CLzwReader::Clear() {
  next_code_ = kFirstFreeCode;
  width_ = kFirstWidth;
  widen_at_ = WidenAt(width_, lead_);
  has_last_ = false;
}

bool CLzwReader::ReadCode(unsigned* code) {
  // A code takes two bytes at most, which most often lie within the piece.
  if (next_ + 2 <= input_.size()) {
    for (; count_ < width_; count_ += 8) {
      const uint32_t byte = input_[next_++];
      bits_ = is_low_bits_first_ ? bits_ | byte << count_ : bits_ << 8 | byte;
    }
  }
  for (; count_ < width_; count_ += 8) {
    while (next_ == input_.size()) {
      if (!more_) return false;
      input_ = more_();
      next_ = 0;
      if (input_.empty()) more_ = nullptr;
    }
    const uint32_t byte = input_[next_++];
    bits_ = is_low_bits_first_ ? bits_ | byte << count_ : bits_ << 8 | byte;
  }
  const uint32_t mask = (1u << width_) - 1;
  count_ -= width_;
  if (is_low_bits_first_) {
    *code = bits_ & mask;
    bits_ >>= width_;
  } else {
    *code = bits_ >> count_ & mask;
    bits_ &= (1u << count_) - 1;
  }
  return true;
}

bool CLzwReader::NextCode(unsigned* string) {
  for (unsigned code; !has_ended_ && ReadCode(&code);) {
    if (code == kEndCode) {
      has_end_code_ = true;
      break;
    }
    if (code == kClearCode) {
      Clear();
      continue;
    }
    if (has_last_ && next_code_ < kTableSize) {
      // A code may name the entry that it makes, which ends with the last string's first byte.
      const Entry& last = table_[last_];
      const uint8_t first = code < next_code_ ? table_[code].first : last.first;
      table_[next_code_] = {.prefix = static_cast<uint16_t>(last_),
                            .length = static_cast<uint16_t>(last.length + 1),
                            .byte = first,
                            .first = last.first};
      if (++next_code_ == widen_at_) widen_at_ = WidenAt(++width_, lead_);
    }
    if (code >= next_code_) break;
    last_ = code;
    has_last_ = true;
    *string = code;
    return true;
  }
  has_ended_ = true;
  return false;
}

void CLzwReader::Spell(unsigned code, uint8_t* out) const {
  for (size_t i = table_[code].length; i-- > 0; code = table_[code].prefix)
    out[i] = table_[code].byte;
}

size_t CLzwReader::Read(MutableByteSpan out) {
  size_t done = std::min(string_.size() - taken_, out.size());
  std::copy_n(string_.begin() + static_cast<ptrdiff_t>(taken_), done, out.begin());
  taken_ += done;
  // A string that fits goes straight to `out`; the one that does not waits in `string_`.
  for (unsigned code = 0; done < out.size() && NextCode(&code);) {
    const size_t length = table_[code].length;
    if (length <= out.size() - done) {
      Spell(code, out.data() + done);
      done += length;
      continue;
    }
    string_.resize(length);
    Spell(code, string_.data());
    taken_ = out.size() - done;
    std::copy_n(string_.begin(), taken_, out.begin() + static_cast<ptrdiff_t>(done));
    done = out.size();
  }
  return done;
}
