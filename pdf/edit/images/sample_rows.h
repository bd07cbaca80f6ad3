#pragma once

#include <optional>

#include "base/filters/fax_decoder.h"
#include "base/filters/lzw_reader.h"
#include "base/filters/more_input.h"
#include "base/filters/run_length_reader.h"
#include "base/filters/z_stream.h"
#include "pdf/objects/streams/filter_record.h"
#include "pdf/objects/streams/predictor.h"

// The rows of a picture's samples as they are decoded, so that a picture whose last filter is
// Flate, LZW, RunLength or CCITT, or whose data holds its samples as they stand, never holds all of
// them: each row goes into the picture as it comes. A predictor is undone row by row, when its rows
// are the picture's.
class CSampleRows {
 public:
  // Whether rows of the filter can be decoded here.
  static bool Takes(PdfFilterKind kind);

  // Gives the next piece of the data once `coded` is used up.
  using MoreInput = ::MoreInput;

  // `coded` must outlive this. Fails with kErrFltInvalidArgument when the predictor's rows are not
  // the picture's. The data may go on in pieces from `more`.
  ErrCode Start(const PdfFilterRecord& filter, ByteSpan coded, size_t row_size,
                MoreInput more = {});
  // Rows cut from data that holds the samples as they stand: `coded`, then the pieces of `more`.
  void StartPlain(ByteSpan coded, size_t row_size, MoreInput more);
  // The next row, shorter where the data ends within it, and empty once the data holds no more.
  ByteSpan Next();
  // A fax row, beyond whose coded width the pixels stay white.
  ByteSpan NextFaxRow();
  // Why not a byte came out of the data; kOk once one has, and for a filter that cannot tell.
  ErrCode Failure() const;
  // Whether the data ended inside a unit of its own that it had begun, or held fax codes that are
  // invalid or runs beyond the row, as a decoder of the whole data warns.
  bool IsDamaged() const {
    return (run_length_ && run_length_->WasCut()) || (fax_ && fax_->SawDamage()) ||
           predictor_damaged_;
  }

 private:
  // What was decoded into `out`, which is less than it holds only where the data ends.
  size_t Decode(MutableByteSpan out);
  size_t Inflate(MutableByteSpan out);
  size_t Copy(MutableByteSpan out);

  CZStream stream_;
  MoreInput more_;
  std::optional<CLzwReader> lzw_;
  std::optional<CRunLengthReader> run_length_;
  std::optional<CFaxDecoder> fax_;
  PdfPredictorParams predictor_;
  size_t row_size_ = 0;
  ZResult result_ = ZResult::kOk;
  uint64_t produced_ = 0;
  bool is_done_ = false;
  bool is_plain_ = false;
  bool predictor_damaged_ = false;  // a row of a filter type out of range
  ByteSpan piece_;                  // of plain samples, what is left of the piece at hand
  Bytes coded_;  // a row as it is stored, behind the row above it for a PNG predictor
  Bytes row_;
};
