#include "imaging/codecs/gif/gif_lzw.h"

#include <algorithm>
#include <bit>

namespace {

constexpr int kWidestCode = 12;
constexpr uint32_t kCodeCount = 1u << kWidestCode;

// Finds the code for a prefix and a byte.
class CDictionary {
 public:
  void Clear() { std::fill(slots_.begin(), slots_.end(), 0); }

  // The slot that holds the string's code, or is 0 and waits for Make().
  uint32_t& Find(uint32_t prefix, uint8_t byte) {
    const uint32_t key = Make(prefix, byte, 0) >> kWidestCode;
    size_t index = key * 0x9E3779B1u >> (32 - kSlotBits);
    while (slots_[index] != 0 && slots_[index] >> kWidestCode != key) {
      index = (index + 1) % slots_.size();
    }
    return slots_[index];
  }

  static uint32_t Make(uint32_t prefix, uint8_t byte, uint32_t code) {
    return (prefix << 8 | byte) << kWidestCode | code;
  }
  static uint32_t CodeOf(uint32_t slot) { return slot % kCodeCount; }

 private:
  static constexpr int kSlotBits = 14;

  std::vector<uint32_t> slots_ = std::vector<uint32_t>(1 << kSlotBits);
};

class CEncoder {
 public:
  explicit CEncoder(int minimum_size)
      : clear_code_(1u << minimum_size), first_width_(minimum_size + 1) {}

  Bytes Run(ByteSpan pixels) {
    Put(clear_code_, first_width_);
    while (!pixels.empty()) {
      pixels = pixels.subspan(FillTable(pixels));
      codes_.push_back(static_cast<uint16_t>(pixels.empty() ? clear_code_ + 1 : clear_code_));
      PutCodes();
    }
    Put(0, 7);
    return std::move(out_);
  }

 private:
  // Collects codes until the table is full; returns the pixels that they stand for.
  size_t FillTable(ByteSpan pixels) {
    dictionary_.Clear();
    codes_.clear();
    size_t done = 0;
    for (uint32_t entry = clear_code_ + 2; done < pixels.size(); ++entry) {
      uint32_t code = pixels[done++];
      for (; done < pixels.size(); ++done) {
        uint32_t& slot = dictionary_.Find(code, pixels[done]);
        if (slot == 0) {
          if (entry < kCodeCount) slot = CDictionary::Make(code, pixels[done], entry);
          break;
        }
        code = CDictionary::CodeOf(slot);
      }
      codes_.push_back(static_cast<uint16_t>(code));
      if (entry == kCodeCount && done < pixels.size()) return done - DropTrailingRoots();
    }
    return done;
  }

  // Single pixels cost less behind the clear code, where codes are narrow again.
  size_t DropTrailingRoots() {
    constexpr size_t kMostDropped = 511;
    size_t dropped = 0;
    for (; dropped < kMostDropped && codes_.back() < clear_code_; ++dropped) codes_.pop_back();
    return dropped;
  }

  // Each code is as wide as the last entry that the reader can know of by then.
  void PutCodes() {
    uint32_t last_entry = clear_code_ + 1;
    for (const uint16_t code : codes_) {
      Put(code, std::min(static_cast<int>(std::bit_width(last_entry++)), kWidestCode));
    }
  }

  void Put(uint32_t code, int width) {
    held_ |= code << held_bits_;
    for (held_bits_ += width; held_bits_ >= 8; held_bits_ -= 8, held_ >>= 8) {
      out_.push_back(static_cast<uint8_t>(held_));
    }
  }

  const uint32_t clear_code_;
  const int first_width_;
  CDictionary dictionary_;
  std::vector<uint16_t> codes_;
  Bytes out_;
  uint32_t held_ = 0;
  int held_bits_ = 0;
};

}  // namespace

Bytes CGifLzw::Encode(ByteSpan pixels, int minimum_size) {
  return CEncoder(minimum_size).Run(pixels);
}

CGifLzw::CGifLzw(ByteSpan data, int minimum_size)
    : data_(data), minimum_size_(minimum_size), clear_code_(1u << minimum_size) {
  Reset();
}

size_t CGifLzw::Decode(MutableByteSpan pixels) {
  size_t done = 0;
  while (done < pixels.size() && !ended_) {
    if (stacked_ == 0) ended_ = !ExpandNextCode();
    while (stacked_ > 0 && done < pixels.size()) pixels[done++] = stack_[--stacked_];
  }
  return done;
}

void CGifLzw::Reset() {
  width_ = minimum_size_ + 1;
  next_entry_ = clear_code_ + 2;
  previous_ = kNoCode;
}

uint32_t CGifLzw::ReadCode() {
  for (; held_bits_ < width_; held_bits_ += 8) {
    if (data_.empty()) return kNoCode;
    held_ |= uint32_t{data_[0]} << held_bits_;
    data_ = data_.subspan(1);
  }
  const uint32_t code = held_ & ((1u << width_) - 1);
  held_ >>= width_;
  held_bits_ -= width_;
  return code;
}

// Puts the string of the next code on the stack, last byte first.
bool CGifLzw::ExpandNextCode() {
  uint32_t code = ReadCode();
  for (; code == clear_code_; code = ReadCode()) Reset();
  if (code == kNoCode || code == clear_code_ + 1) return false;
  bad_code_ = code > next_entry_ || (code == next_entry_ && previous_ == kNoCode);
  if (bad_code_) return false;

  uint32_t link = code;
  if (code == next_entry_) {
    stack_[stacked_++] = first_byte_;
    link = previous_;
  }
  for (; link > clear_code_; link = prefixes_[link]) stack_[stacked_++] = suffixes_[link];
  first_byte_ = stack_[stacked_++] = static_cast<uint8_t>(link);

  if (previous_ != kNoCode && next_entry_ < kTableSize) {
    prefixes_[next_entry_] = static_cast<uint16_t>(previous_);
    suffixes_[next_entry_++] = first_byte_;
  }
  if (next_entry_ >> width_ != 0 && width_ < kWidestCode) ++width_;
  previous_ = code;
  return true;
}
