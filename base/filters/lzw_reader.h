#pragma once

#include <optional>
#include <vector>

#include "base/filters/more_input.h"
#include "base/types.h"

// LZW data decoded a piece at a time, as Flt_LzwDecode decodes it whole, so that a reader that
// takes its bytes in order holds only the string of one code besides the table.
class CLzwReader {
 public:
  // `input` must outlive this; the data may go on in pieces from `more`.
  CLzwReader(ByteSpan input, bool early_change, MoreInput more = {});

  // Fills `out`, or less of it once the data ends: at its end code, at the end of its codes or
  // before an invalid code.
  size_t Read(MutableByteSpan out);
  // The bytes of `input` up to the end code, once it was read: what follows it is not LZW data.
  // Only for data read without `more`.
  std::optional<size_t> EndOfData() const {
    return has_end_code_ ? std::optional(next_) : std::nullopt;
  }
  // Once the data has ended: it stopped before its end code, cut or at an invalid code.
  bool WasCut() const { return has_ended_ && !has_end_code_; }

 private:
  struct Entry {
    uint16_t prefix = 0;
    uint16_t length = 1;
    uint8_t byte = 0;
    uint8_t first = 0;
  };

  bool ReadCode(unsigned* code);
  void Clear();
  // Reads the next code whose string comes out, entering the string that it makes; false once
  // the data ends.
  bool NextCode(unsigned* string);
  // Writes the string of `code`, as long as its entry says.
  void Spell(unsigned code, uint8_t* out) const;

  ByteSpan input_;
  MoreInput more_;
  size_t next_ = 0;
  uint32_t bits_ = 0;  // the last `count_` bits read, not yet taken
  unsigned count_ = 0;
  bool is_low_bits_first_ = false;
  unsigned lead_ = 1;  // how many codes early the width grows
  unsigned width_ = 0;
  unsigned widen_at_ = 0;
  unsigned next_code_ = 0;
  bool has_last_ = false;  // no string since the table was cleared
  unsigned last_ = 0;
  std::vector<Entry> table_;
  Bytes string_;
  size_t taken_ = 0;  // of `string_`
  bool has_ended_ = false;
  bool has_end_code_ = false;
};
