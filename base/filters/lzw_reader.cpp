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

bool CLzwReader::NextString() {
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
    string_.resize(table_[code].length);
    unsigned link = code;
    for (size_t i = string_.size(); i-- > 0; link = table_[link].prefix)
      string_[i] = table_[link].byte;
    taken_ = 0;
    last_ = code;
    has_last_ = true;
    return true;
  }
  has_ended_ = true;
  return false;
}

size_t CLzwReader::Read(MutableByteSpan out) {
  size_t done = 0;
  while (done < out.size()) {
    if (taken_ == string_.size() && !NextString()) break;
    const size_t count = std::min(string_.size() - taken_, out.size() - done);
    std::copy_n(string_.begin() + static_cast<ptrdiff_t>(taken_), count,
                out.begin() + static_cast<ptrdiff_t>(done));
    taken_ += count;
    done += count;
  }
  return done;
}
