#pragma once

#include <optional>

#include "base/filters/lzw_reader.h"
#include "base/filters/piece_stage.h"

// LZW data decoded a piece at a time, as Flt_LzwDecode decodes it whole, which keeps what came
// before an invalid code or a missing end code and says it is damaged.
class CLzwStage final : public CPieceStage {
 public:
  CLzwStage(bool early_change, MoreInput more)
      : early_change_(early_change), more_(std::move(more)) {}

  ByteSpan Next() override;
  bool IsDamaged() const override { return reader_ && reader_->WasCut(); }

 private:
  static constexpr size_t kPieceBytes = size_t{64} << 10;

  // The reader tells the variant by the first two bytes, which the first piece may not hold.
  void Begin();

  bool early_change_;
  MoreInput more_;
  Bytes head_;
  std::optional<CLzwReader> reader_;
  Bytes piece_;
};
