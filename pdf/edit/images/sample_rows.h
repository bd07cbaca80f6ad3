#pragma once

#include "base/filters/z_stream.h"
#include "pdf/objects/streams/predictor.h"

// The rows of a picture's samples as they are inflated, so that a picture whose last filter is
// Flate never holds all of its samples: each row goes into the picture as it comes. A predictor
// is undone row by row, when its rows are the picture's.
class CSampleRows {
 public:
  // `coded` must outlive this. Fails with kErrFltInvalidArgument when the predictor's rows are not
  // the picture's.
  ErrCode Start(ByteSpan coded, const PdfPredictorParams& predictor, size_t row_size);
  // The next row, shorter where the data ends within it, and empty once the data holds no more.
  ByteSpan Next();
  // Why not a byte came out of the data; kOk once one has.
  ErrCode Failure() const;

 private:
  // What was inflated into `out`, which is less than it holds only where the data ends.
  size_t Inflate(MutableByteSpan out);

  CZStream stream_;
  PdfPredictorParams predictor_;
  size_t row_size_ = 0;
  ZResult result_ = ZResult::kOk;
  uint64_t produced_ = 0;
  bool is_done_ = false;
  Bytes coded_;  // a row as it is stored, behind the row above it for a PNG predictor
  Bytes row_;
};
