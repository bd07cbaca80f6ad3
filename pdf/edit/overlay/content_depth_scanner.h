#pragma once

#include "pdf/objects/model/document.h"

// Measures how a page's content nests q and Q, and wraps it so that it neither leaks graphics
// state into added content nor depends on it. The page's own streams are never rewritten.
class CContentDepthScanner {
 public:
  ErrCode ScanPage(CPdfDictionary& page);
  // After ScanPage. `leading` goes in front of the added "q" lines and `trailing` behind the added
  // "Q" lines. Contents is then an array of the page's own.
  ErrCode WrapPage(CPdfDocument* document, CPdfDictionary& page, std::string_view leading = {},
                   std::string_view trailing = {}) const;

 private:
  void ScanBytes(ByteSpan content, const CPdfDictionary* resources);

  int64_t depth_ = 0;
  int64_t min_depth_ = 0;
  // The depth of the last state-setting operator that ran at the lowest depth so far.
  int64_t lowest_state_depth_ = 1;
};
