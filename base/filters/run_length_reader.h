#pragma once

#include "base/filters/more_input.h"
#include "base/types.h"

// RunLength data decoded a piece at a time, as Flt_RunLengthDecode decodes it whole.
class CRunLengthReader {
 public:
  // `input` must outlive this; the data may go on in pieces from `more`.
  explicit CRunLengthReader(ByteSpan input, MoreInput more = {})
      : input_(input), more_(std::move(more)) {}

  // Fills `out`, or less of it once the data ends.
  size_t Read(MutableByteSpan out);
  // Whether the data ended inside a run, whose bytes that it holds were kept.
  bool WasCut() const { return was_cut_; }

 private:
  // Reads the next run's length; false once the data ends.
  bool StartRun();
  // Whether a byte is left, asking for the next piece where this one is used up.
  bool HasInput();

  ByteSpan input_;
  MoreInput more_;
  size_t repeats_ = 0;  // left of a run of one byte
  uint8_t repeated_ = 0;
  size_t literals_ = 0;  // left of a run of bytes as they stand in `input_`
  bool has_ended_ = false;
  bool was_cut_ = false;
};
