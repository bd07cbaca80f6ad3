#pragma once

#include "base/error.h"
#include "base/types.h"

// Gives the rows of a pending page from the top, each once, in the page's own type, as its owner
// decodes them. A save that needs nothing but the rows in order takes them one by one, so that
// the page is never held whole; anything else decodes the page whole from the same rows.
class CPageRowSource {
 public:
  virtual ~CPageRowSource() = default;

  // Fills the next row with its RowBytes() bytes.
  virtual ErrCode NextRow(MutableByteSpan row) = 0;
  // Called once the last row has been given; a warning says what the decoder found of the data.
  virtual ErrCode Finish() = 0;
  // Whether every index of an indexed row lies within the page's palette, which a save otherwise
  // can learn only from all of its rows.
  virtual bool KeepsIndexesInPalette() const = 0;
};
