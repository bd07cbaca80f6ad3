#include "base/filters/ascii_stage.h"

ByteSpan CAsciiStage::Next() {
  piece_.clear();
  while (piece_.empty() && !is_done_) {
    const ByteSpan coded = more_();
    if (!coded.empty()) decoder_.Decode(coded, &piece_);
    if (coded.empty() || decoder_.HasEnded()) {
      decoder_.Finish(&piece_);
      is_done_ = true;
    }
  }
  return piece_;
}
