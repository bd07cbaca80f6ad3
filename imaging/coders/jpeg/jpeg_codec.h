#pragma once

#include <memory>

#include "base/filters/more_input.h"
#include "imaging/coders/coder_errors.h"
#include "imaging/coders/jpeg/jpeg_types.h"
#include "imaging/coders/row_callbacks.h"

namespace jpeg {
class CDecompressor;
}

// Decodes and encodes JPEG data of 8 or 12 bits a sample. Each image is decoded by PrepareDecode
// followed by ReadRows or Decode; the tables of one image remain for the next.
class CJpegCodec {
 public:
  CJpegCodec();
  ~CJpegCodec();

  // A tables-only stream for the abbreviated images that follow. It must outlive the codec.
  void SetTables(ByteSpan tables) { tables_ = tables; }
  // Reads the header. `data` must stay until the image is decoded. With `more`, the image's data
  // continues with what it gives, read as the library asks for it; the pieces up to the frame's
  // header are held, the others only until the next.
  ErrCode PrepareDecode(ByteSpan data, JpegHeader* header, MoreInput more = nullptr);
  // For containers that know better than the header what the components are.
  void SetStoredColorSpace(JpegColorSpace space) { header_.color_space = space; }

  // Both answer kWarnCodecsCorrupted when damaged data gave some rows, and kErrCodecsCorrupted
  // when it gave none.

  // Rows for a page: gray, or for IsColor() blue, green, red. CMYK is taken as inverted. Data that
  // ends early gives the rows that it reached, and a warning.
  ErrCode ReadRows(const CoderRowSink& sink);
  // Rows in a colour space that the stored one converts to; RGB is red, green, blue. Data that
  // ends early gives every row, those past its end as the library makes them up.
  ErrCode Decode(JpegColorSpace output, const CoderRowSink& sink);

  // The rows of Decode, pulled one at a time, so that the library holds only a strip of them (and
  // for a progressive picture its coefficients). StartRows fails as Decode does before a row.
  ErrCode StartRows(JpegColorSpace output);
  size_t RowBytes() const;
  // Fills the next of at most the header's height rows; kErrCodecsCorrupted once the data gives
  // no more.
  ErrCode NextRow(MutableByteSpan row);
  // After the rows: kWarnCodecsCorrupted when the library had to make up some of them.
  ErrCode RowsFound() const;
  // The rows of ReadRows pulled one at a time by NextRow, gray or blue, green, red; CMYK fails.
  ErrCode StartPageRows();
  // Whether the data given so far was damaged or ended early, so that rows were made up.
  bool SawDamage() const;

  static ErrCode ReadHeader(ByteSpan data, JpegHeader* header);
  // Appends a sequential Huffman-coded JFIF file to `output`. With `tables`, these are appended
  // there and `output` gets an abbreviated image.
  static ErrCode Encode(const JpegEncodeParams& params, const CoderRowSource& source, Bytes* output,
                        Bytes* tables = nullptr);

 private:
  ErrCode Start(JpegColorSpace output, bool blue_first);
  // With `only_rows_reached`, the rows that the data never reached are not given.
  ErrCode Run(JpegColorSpace output, bool blue_first, const CoderRowSink& sink,
              bool only_rows_reached);
  static constexpr bool kOnlyRowsReached = true;

  std::unique_ptr<jpeg::CDecompressor> decompressor_;
  ByteSpan tables_;
  Bytes held_;  // the first pieces, where the frame's header lies beyond the first
  JpegHeader header_;
  bool header_read_ = false;
};
