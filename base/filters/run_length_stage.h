#pragma once

#include "base/filters/piece_stage.h"
#include "base/filters/run_length_reader.h"

// RunLength data decoded a piece at a time, as Flt_RunLengthDecode decodes it whole.
class CRunLengthStage final : public CPieceStage {
 public:
  explicit CRunLengthStage(MoreInput more) : reader_({}, std::move(more)) {}

  ByteSpan Next() override;
  // Data that ends inside a run.
  bool IsDamaged() const override { return reader_.WasCut(); }

 private:
  static constexpr size_t kPieceBytes = size_t{64} << 10;

  CRunLengthReader reader_;
  Bytes piece_;
};
