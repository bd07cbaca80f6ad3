#pragma once

#include "base/error.h"
#include "base/types.h"

#include <memory>

class CImagePage;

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

// Reads the rows of a page from its file again, from the top, each time they are asked for, so that
// a writer that needs them more than once (to learn its layout, then to code them) never holds the
// page. Its file stays open while it lives.
class CPageRowOpener {
 public:
  virtual ~CPageRowOpener() = default;

  // The rows as decoding gives them: upright, with the colours of the page's type and description.
  virtual ErrCode OpenRows(std::unique_ptr<CPageRowSource>* rows) = 0;
  // Decodes the page whole into `page`, with what its file shows of damage.
  virtual ErrCode DecodeWhole(CImagePage* page) = 0;
};
