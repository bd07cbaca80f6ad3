#pragma once

#include "imaging/coders/jpeg/jpeg_codec.h"

// The rows of DCTDecode data as Flt_DctDecode gives them, read one at a time as they are written,
// so that a large picture holds only a strip of rows.
class CDctRows {
 public:
  // Reads the header; `input` must outlive this. With `more`, the data goes on with its pieces,
  // each read as the rows need it.
  ErrCode Open(ByteSpan input, MoreInput more = nullptr);
  const JpegHeader& Header() const { return header_; }
  // Fails as Flt_DctDecode does before it gives a row.
  ErrCode Start(JpegColorSpace output) { return codec_.StartRows(output); }
  size_t RowBytes() const { return codec_.RowBytes(); }
  // The next row, or false once the data gives no more.
  bool Next(MutableByteSpan row);
  // After the rows: kWarnCodecsCorrupted when the data was damaged or ended early.
  ErrCode Found() const;

 private:
  CJpegCodec codec_;
  JpegHeader header_;
  uint32_t given_ = 0;
  bool has_ended_ = false;
};
