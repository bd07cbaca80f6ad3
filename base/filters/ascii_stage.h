#pragma once

#include "base/filters/ascii.h"
#include "base/filters/more_input.h"
#include "base/filters/piece_stage.h"

// ASCIIHex or ASCII85 text undone a piece at a time, as Flt_AsciiHexDecode and Flt_Ascii85Decode
// undo it whole.
class CAsciiStage final : public CPieceStage {
 public:
  CAsciiStage(bool is_85, MoreInput more)
      : decoder_(is_85), is_85_(is_85), more_(std::move(more)) {}

  ByteSpan Next() override;
  // ASCII85 text without its end marker.
  bool IsDamaged() const override { return is_85_ && !decoder_.HasEnded(); }

 private:
  CAsciiDecoder decoder_;
  bool is_85_;
  MoreInput more_;
  Bytes piece_;
  bool is_done_ = false;
};
