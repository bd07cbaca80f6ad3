#include "base/filters/flate_stage.h"

ByteSpan CFlateStage::Next() {
  if (!has_started_) {
    has_started_ = true;
    result_ = stream_.InflateInit();
    piece_.resize(kPieceBytes);
  }
  stream_.SetOutput(piece_);
  while (stream_.OutputLeft() > 0 && result_ == ZResult::kOk) {
    if (stream_.InputLeft() == 0 && more_) {
      const ByteSpan coded = more_();
      if (coded.empty()) more_ = nullptr;
      stream_.SetInput(coded);
    }
    result_ = stream_.Inflate();
  }
  return ByteSpan(piece_).first(piece_.size() - stream_.OutputLeft());
}
