#include "base/filters/flate_stage.h"

size_t Flt_InflateFromPieces(CZStream& stream, MutableByteSpan out, MoreInput* more,
                             ZResult* result) {
  stream.SetOutput(out);
  while (stream.OutputLeft() > 0 && *result == ZResult::kOk) {
    if (stream.InputLeft() == 0 && *more) {
      const ByteSpan coded = (*more)();
      if (coded.empty()) *more = nullptr;
      stream.SetInput(coded);
    }
    *result = stream.Inflate();
  }
  return out.size() - stream.OutputLeft();
}

ByteSpan CFlateStage::Next() {
  if (!has_started_) {
    has_started_ = true;
    result_ = stream_.InflateInit();
    piece_.resize(kPieceBytes);
  }
  return ByteSpan(piece_).first(Flt_InflateFromPieces(stream_, piece_, &more_, &result_));
}
