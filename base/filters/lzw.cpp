#include "base/filters/lzw.h"

#include <algorithm>
#include <bit>

#include "base/bit_io.h"
#include "base/scope_exit.h"

namespace {

constexpr unsigned kClearCode = 256;
constexpr unsigned kEndCode = 257;
constexpr unsigned kFirstFreeCode = 258;
constexpr unsigned kMaxWidth = 12;
constexpr unsigned kTableSize = 1 << kMaxWidth;
constexpr size_t kGrowStep = 16 * 1024;

unsigned WidthOf(unsigned code) { return std::min<unsigned>(std::bit_width(code), kMaxWidth); }

class CCodeReader {
 public:
  CCodeReader(ByteSpan input, bool low_bits_first)
      : rest_(input), low_bits_first_(low_bits_first) {}

  bool Read(unsigned width, unsigned* code) {
    for (; count_ < width; count_ += 8, rest_ = rest_.subspan(1)) {
      if (rest_.empty()) return false;
      bits_ = low_bits_first_ ? bits_ | uint32_t{rest_[0]} << count_ : bits_ << 8 | rest_[0];
    }
    count_ -= width;
    *code = (low_bits_first_ ? bits_ : bits_ >> count_) & ((1u << width) - 1);
    if (low_bits_first_) bits_ >>= width;
    return true;
  }

 private:
  ByteSpan rest_;
  bool low_bits_first_;
  uint32_t bits_ = 0;
  unsigned count_ = 0;
};

// Maps (prefix code, byte) to a code, by open addressing.
class CStringTable {
 public:
  struct Slot {
    uint32_t key = 0;
    uint32_t code = 0;  // 0: free
  };

  Slot& Find(unsigned prefix, uint8_t byte) {
    const uint32_t key = prefix << 8 | byte;
    size_t index = key * 0x9E3779B1 >> (32 - kSlotBits);
    while (slots_[index].code != 0 && slots_[index].key != key) index = (index + 1) % slots_.size();
    slots_[index].key = key;
    return slots_[index];
  }
  void Clear() { std::ranges::fill(slots_, Slot()); }

 private:
  static constexpr unsigned kSlotBits = 13;

  std::vector<Slot> slots_ = std::vector<Slot>(1 << kSlotBits);
};

}  // namespace

CLzwCoder::Status CLzwCoder::Decode(ByteSpan input, bool early_change, size_t limit,
                                    Bytes* output) {
  const bool is_old_variant = input.size() >= 2 && input[0] == 0 && (input[1] & 1) != 0;
  const unsigned lead = early_change && !is_old_variant;
  CCodeReader reader(input, is_old_variant);

  // Every string of the table has been written before, so an entry is a place in the output.
  struct Place {
    size_t offset = 0;
    size_t length = 0;
  };
  std::vector<Place> table(kTableSize);
  Place previous;
  unsigned next_code = kFirstFreeCode;
  // The vector grows ahead of the data, in large steps.
  size_t end = output->size();
  const CScopeExit trim([&] { output->resize(end); });

  for (unsigned code; reader.Read(WidthOf(next_code + lead), &code);) {
    if (code == kEndCode) return Status::kEndCode;
    if (code == kClearCode) {
      next_code = kFirstFreeCode;
      previous = {};
      continue;
    }
    if (previous.length > 0 && next_code < kTableSize) {
      table[next_code++] = {previous.offset, previous.length + 1};
    }
    if (code >= next_code) return Status::kInvalidCode;

    previous = {end, code < kClearCode ? 1 : table[code].length};
    const size_t count = std::min(previous.length, limit);
    if (end + count > output->size()) output->resize(end + std::min(limit, count + kGrowStep));
    uint8_t* const target = output->data() + end;
    if (code >= kClearCode) {
      // Byte by byte, since a string may end with its own first byte.
      const uint8_t* const source = output->data() + table[code].offset;
      for (size_t i = 0; i < count; ++i) target[i] = source[i];
    } else if (count != 0) {
      *target = static_cast<uint8_t>(code);
    }
    end += count;
    if (count < previous.length) return Status::kOutputFull;
    limit -= count;
  }
  return Status::kInputEnded;
}

void CLzwCoder::Encode(ByteSpan input, Bytes* output) {
  // Readers differ on the last entries of a full table, so it is cleared just before them.
  constexpr unsigned kClearAt = kTableSize - 2;
  CBitWriter writer(output);
  CStringTable table;
  unsigned next_code = kFirstFreeCode;
  const auto write = [&](unsigned code) { writer.Write(code, WidthOf(next_code)); };

  write(kClearCode);
  if (!input.empty()) {
    unsigned prefix = input[0];
    for (const uint8_t byte : input.subspan(1)) {
      CStringTable::Slot& slot = table.Find(prefix, byte);
      if (slot.code != 0) {
        prefix = slot.code;
        continue;
      }
      write(prefix);
      slot.code = next_code++;
      prefix = byte;
      if (next_code == kClearAt) {
        write(kClearCode);
        table.Clear();
        next_code = kFirstFreeCode;
      }
    }
    write(prefix);
    // The decoder makes an entry for the last code too, which may widen the end code.
    ++next_code;
  }
  write(kEndCode);
  writer.AlignToByte();
}

ErrCode Flt_LzwEncode(ByteSpan input, Bytes* output) {
  CLzwCoder::Encode(input, output);
  return kOk;
}

ErrCode Flt_LzwDecode(ByteSpan input, Bytes* output, bool early_change, size_t limit) {
  const CLzwCoder::Status status = CLzwCoder::Decode(input, early_change, limit, output);
  return status == CLzwCoder::Status::kOutputFull ? kErrCoderOutOfMemory : kOk;
}
