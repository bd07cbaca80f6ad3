#include "base/filters/run_length_stage.h"

ByteSpan CRunLengthStage::Next() {
  piece_.resize(kPieceBytes);
  piece_.resize(reader_.Read(piece_));
  return piece_;
}
