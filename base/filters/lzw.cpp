#include "base/filters/lzw.h"

#include "base/filters/damage.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <memory>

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

// Holds up to 64 bits of the input and takes them in by the word wherever eight bytes remain. The
// bits below the held ones are the input's next bits, so a later fill may overlap them.
template <bool kLowBitsFirst>
class CCodeReader {
 public:
  explicit CCodeReader(ByteSpan input) : next_(input.data()), end_(input.data() + input.size()) {}

  bool Read(unsigned width, unsigned* code) {
    if (count_ < width) Fill();
    if (count_ < width) return false;
    if constexpr (kLowBitsFirst) {
      *code = static_cast<unsigned>(bits_) & ((1u << width) - 1);
      bits_ >>= width;
    } else {
      *code = static_cast<unsigned>(bits_ >> (64 - width));
      bits_ <<= width;
    }
    count_ -= width;
    return true;
  }

 private:
  void Fill() {
    if (end_ - next_ >= 8) {
      uint64_t word;
      std::memcpy(&word, next_, sizeof(word));
      if constexpr (kLowBitsFirst) {
        bits_ |= word << count_;
      } else {
        bits_ |= __builtin_bswap64(word) >> count_;
      }
      const unsigned taken = (63 - count_) / 8;
      next_ += taken;
      count_ += taken * 8;
      return;
    }
    for (; count_ <= 56 && next_ != end_; ++next_, count_ += 8) {
      bits_ |= uint64_t{*next_} << (kLowBitsFirst ? count_ : 56 - count_);
    }
  }

  const uint8_t* next_;
  const uint8_t* end_;
  uint64_t bits_ = 0;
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

// Copies whole blocks, each read before it is written, so a block may reach into the target. The
// bytes written past `count` lie beyond the data and are overwritten or trimmed later.
constexpr size_t kBlock = 16;

void CopyBlocks(const uint8_t* source, uint8_t* target, size_t count) {
  for (size_t i = 0; i < count; i += kBlock) {
    uint8_t block[kBlock];
    std::memcpy(block, source + i, kBlock);
    std::memcpy(target + i, block, kBlock);
  }
}

// The strings of the codes. A string's first bytes are held here, which is all of most strings;
// a longer one is copied from the output, where all of it has been written since the last clear
// code. The table fills within 4096 codes of at most 4096 bytes each, so the offset from there is
// small. Lookups wait on the table, so the parts that every code needs are kept apart and small.
// The head past the last code made is the last string's: a code that is being made starts so.
struct CodeTable {
  static constexpr uint32_t kHeadBytes = sizeof(uint32_t);
  static_assert(std::endian::native == std::endian::little, "a head is stored as it is held");

  std::array<uint32_t, kTableSize + 1> heads;  // the first bytes, the first in the lowest bits
  std::array<uint16_t, kTableSize> lengths;
  std::array<uint32_t, kTableSize> offsets;
};

// The code from which codes take one bit more.
unsigned WidenAt(unsigned width, unsigned lead) {
  return width < kMaxWidth ? (1u << width) - lead : kTableSize + 1;
}

template <bool kLowBitsFirst>
CLzwCoder::Status DecodeCodes(CCodeReader<kLowBitsFirst> reader, unsigned lead, size_t limit,
                              Bytes* output) {
  using Status = CLzwCoder::Status;
  constexpr uint32_t kHeadBytes = CodeTable::kHeadBytes;
  constexpr unsigned kFirstWidth = 9;
  const auto table = std::make_unique<CodeTable>();
  for (uint32_t byte = 0; byte < kClearCode; ++byte) {
    table->heads[byte] = byte;
    table->lengths[byte] = 1;
  }
  unsigned next_code = kFirstFreeCode;
  unsigned width = kFirstWidth;
  unsigned widen_at = WidenAt(width, lead);
  // The vector grows ahead of the data, in large steps, with room for a block past the end. What
  // lies beyond the data goes when the decoding ends, also by an exception; only `kept` is seen
  // by that, so that the places below stay in registers.
  const size_t start = output->size();
  size_t kept = start;
  const CScopeExit trim([&] { output->resize(kept); });
  const size_t stop = start + std::min(limit, SIZE_MAX - start - kBlock);  // the output ends here
  uint8_t* out = output->data() + start;  // where the next string goes
  uint8_t* origin = out;                  // where the table was last cleared
  const uint8_t* bound = out;  // strings that end a block before it need neither growth nor cut
  // The last string, which ends at `out`.
  uint32_t head = 0;
  uint32_t length = 0;

  Status status = Status::kInputEnded;
  for (unsigned code; reader.Read(width, &code);) {
    if (code - kClearCode <= kEndCode - kClearCode) {
      if (code == kEndCode) {
        status = Status::kEndCode;
        break;
      }
      next_code = kFirstFreeCode;
      width = kFirstWidth;
      widen_at = WidenAt(width, lead);
      origin = out;
      length = 0;
      continue;
    }
    if (length > 0 && next_code < kTableSize) {
      // Also for the code that is being made, whose slot holds the last string's head.
      const uint32_t first = table->heads[code] & 0xFF;
      table->heads[next_code] = length < kHeadBytes ? head | first << 8 * length : head;
      table->lengths[next_code] = static_cast<uint16_t>(length + 1);
      table->offsets[next_code] = static_cast<uint32_t>(out - origin - length);
      if (++next_code == widen_at) widen_at = WidenAt(++width, lead);
    }
    if (code >= next_code) {
      status = Status::kInvalidCode;
      break;
    }

    head = table->heads[code];
    length = table->lengths[code];
    table->heads[next_code] = head;
    size_t count = length;
    if (static_cast<size_t>(bound - out) < count + kBlock) {
      uint8_t* const data = output->data();
      const size_t end = out - data;
      count = std::min(count, stop - end);
      if (end + count + kBlock > output->size()) {
        kept = end;
        output->resize(end + std::min(stop - end, count + kGrowStep) + kBlock);
        origin = output->data() + (origin - data);
        out = output->data() + end;
      }
      bound = output->data() + std::min(output->size(), stop + kBlock);
    }
    if (length <= kHeadBytes) {
      std::memcpy(out, &head, kHeadBytes);
    } else {
      uint8_t* const source = origin + table->offsets[code];
      CopyBlocks(source, out, count);
      // The entry made just now ends with its own first byte, which the copy read too early.
      if (source + count > out) out[count - 1] = *out;
    }
    out += count;
    if (count < length) {
      status = Status::kOutputFull;
      break;
    }
  }
  kept = out - output->data();
  return status;
}

}  // namespace

CLzwCoder::Status CLzwCoder::Decode(ByteSpan input, bool early_change, size_t limit,
                                    Bytes* output) {
  const bool is_old_variant = input.size() >= 2 && input[0] == 0 && (input[1] & 1) != 0;
  if (is_old_variant) return DecodeCodes(CCodeReader<true>(input), 0, limit, output);
  return DecodeCodes(CCodeReader<false>(input), early_change, limit, output);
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
  const size_t start = output->size();
  const CLzwCoder::Status status = CLzwCoder::Decode(input, early_change, limit, output);
  if (status == CLzwCoder::Status::kOutputFull) return kErrCoderOutOfMemory;
  if (status == CLzwCoder::Status::kEndCode) return kOk;
  // An invalid code, or codes that stop without the end code: cut or damaged.
  return DamageReport{.got = output->size() - start, .bad_code = true}.Outcome();
}
