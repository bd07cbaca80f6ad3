#pragma once

#include "base/filters/more_input.h"
#include "base/filters/piece_stage.h"
#include "pdf/objects/streams/predictor.h"

// A TIFF or PNG predictor undone a batch of its own rows at a time, as Pdf_DecodePredictor undoes
// it on the data whole; the last row, where the data cuts it, as far as it goes.
class CPredictorStage final : public CPieceStage {
 public:
  // Whether the parameters name a predictor that Pdf_DecodePredictor undoes, rather than copies
  // or refuses.
  static bool Takes(const PdfPredictorParams& params);

  CPredictorStage(const PdfPredictorParams& params, MoreInput more);

  ByteSpan Next() override;
  // Whether a row was tagged with a filter type out of range.
  bool IsDamaged() const override { return damaged_; }

 private:
  static constexpr size_t kBatchBytes = size_t{64} << 10;

  // Fills `coded_` behind the row above with whole rows, or with what is left at the end.
  void Gather();

  PdfPredictorParams params_;
  MoreInput more_;
  ByteSpan input_;
  size_t row_size_ = 0;    // of a row as it is coded, with its tag
  size_t above_size_ = 0;  // of the row above in `coded_`, which a PNG row needs
  Bytes coded_;
  Bytes piece_;
  bool damaged_ = false;
};
