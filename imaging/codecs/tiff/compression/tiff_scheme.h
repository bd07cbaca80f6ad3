#pragma once

#include "imaging/codecs/tiff/tiff_layout.h"

// Decompresses the strips or tiles of one page.
class CTiffScheme {
 public:
  virtual ~CTiffScheme() = default;

  // Fills the empty `output` with up to `rows` rows of the decoded layout. It stays short when the
  // data ends early; other damage is a warning.
  virtual ErrCode Decode(ByteSpan input, uint32_t rows, Bytes* output) = 0;
};

// The directory must outlive the scheme.
ErrCode Codec_TiffCreateDecoder(const CTiffDirectory& directory, const TiffLayout& stored,
                                std::unique_ptr<CTiffScheme>* scheme);

struct TiffEncodeOptions {
  uint32_t t4_options = 0;
  int zip_level = 0;
};

// Appends the rows as one strip. JPEG is not among these schemes.
ErrCode Codec_TiffEncodeStrip(const TiffLayout& layout, const TiffEncodeOptions& options,
                              ByteSpan rows, Bytes* output);
