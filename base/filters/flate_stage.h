#pragma once

#include "base/filters/more_input.h"
#include "base/filters/piece_stage.h"
#include "base/filters/z_stream.h"

// Inflates into `out` until it is full or `*result` is no longer kOk, asking `*more` for input
// once the stream has none, and dropping it at the end of the data. Gives the bytes written.
size_t Flt_InflateFromPieces(CZStream& stream, MutableByteSpan out, MoreInput* more,
                             ZResult* result);

// Flate data inflated a piece at a time, as Flt_FlateDecode inflates it whole.
class CFlateStage final : public CPieceStage {
 public:
  explicit CFlateStage(MoreInput more) : more_(std::move(more)) {}

  ByteSpan Next() override;
  // Data that ends before its end, or that is damaged.
  bool IsDamaged() const override { return result_ != ZResult::kStreamEnd; }

 private:
  static constexpr size_t kPieceBytes = size_t{64} << 10;

  CZStream stream_;
  MoreInput more_;
  bool has_started_ = false;
  ZResult result_ = ZResult::kOk;
  Bytes piece_;
};
