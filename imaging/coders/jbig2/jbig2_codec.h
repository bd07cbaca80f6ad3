#pragma once

#include <memory>

#include "imaging/coders/coder_errors.h"
#include "imaging/coders/jbig2/jbig2_bitmap.h"
#include "imaging/coders/jbig2/jbig2_types.h"

class CJbig2Document;

// Reads or writes one JBIG2 stream (ITU-T T.88).
class CJbig2Codec {
 public:
  CJbig2Codec();
  ~CJbig2Codec();

  // These split the data into segments and pages. It must stay while pages are decoded.
  ErrCode OpenFile(ByteSpan file);
  void OpenEmbedded(ByteSpan data, ByteSpan globals);

  uint32_t GetPageCount() const;
  ErrCode GetPageInfo(uint32_t index, Jbig2PageInfo* info) const;
  // kWarnCodecsCorrupted when only some of the page's regions could be decoded.
  ErrCode DecodePage(uint32_t index, CJbig2Bitmap* page);

  // Encodes the page at once; only its segments are kept.
  ErrCode AddPage(const CJbig2Bitmap& page, Jbig2Method method);
  // Appends the pages that were added.
  void Write(Jbig2Organisation organisation, Bytes* output) const;

 private:
  struct Encoded;

  std::unique_ptr<CJbig2Document> document_;
  std::unique_ptr<Encoded> encoded_;
};
