#pragma once

// The JPEG library is built once for each sample precision. This is what both builds offer.

#include <memory>
#include <optional>

#include "base/filters/more_input.h"
#include "imaging/coders/jpeg/jpeg_types.h"
#include "imaging/coders/row_callbacks.h"

namespace jpeg {

// A step that answers false has abandoned the image; the tables stay.
class CDecompressor {
 public:
  virtual ~CDecompressor() = default;

  virtual uint32_t Precision() const = 0;
  virtual bool ReadTables(ByteSpan data) = 0;
  // Fills the size, the components, the colour space and the resolution. The image's data is
  // `data` followed by what `more` gives as the library asks for it.
  virtual bool ReadHeader(ByteSpan data, MoreInput more, JpegHeader* header) = 0;
  virtual bool Start(JpegColorSpace stored, JpegColorSpace output, bool blue_first) = 0;
  // After a failed Start: whether the whole picture's coefficients would not fit in
  // kImgMaxDecoderBytes, as a progressive or multi-scan picture needs them.
  virtual bool WasTooLarge() const = 0;
  virtual size_t RowBytes() const = 0;
  virtual bool ReadRow(MutableByteSpan row) = 0;
  // Whether the library had to make up coefficients for this image.
  virtual bool SawDamage() const = 0;
  // Where a sequential picture's data ran out: the rows from here on are made up.
  virtual std::optional<uint32_t> FirstLostRow() const = 0;
};

struct Library {
  std::unique_ptr<CDecompressor> (*create_decompressor)();
  ErrCode (*encode)(const JpegEncodeParams& params, const CoderRowSource& source, Bytes* output,
                    Bytes* tables);
};

extern const Library kLibrary8;
extern const Library kLibrary12;

}  // namespace jpeg
