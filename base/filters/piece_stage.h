#pragma once

#include "base/types.h"

// One filter of a chain, undone a piece at a time: it asks what lies below it for its data as it
// needs it, so that a chain of any length of data holds a piece a stage.
class CPieceStage {
 public:
  virtual ~CPieceStage() = default;

  // The next piece of what the filter gives, valid until the next call; empty at the end.
  virtual ByteSpan Next() = 0;
  // Whether the filter, decoding the same data whole, would tell of damage. Known once Next has
  // given an empty piece.
  virtual bool IsDamaged() const { return false; }
};
