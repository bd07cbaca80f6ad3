#pragma once

#include "imaging/coders/jpx/jpx_codec.h"

enum class JpxColorModel { kGray, kRgb, kYcc, kCmyk };

// What the boxes and the SIZ segment say, read without the library.
struct JpxLayout {
  JpxHeader header;
  JpxColorModel model = JpxColorModel::kGray;
  // Where, in the data, the length field of the first tile-part that claims more bytes than
  // follow its start lies. Lenient decoding would reserve all of them.
  std::optional<size_t> overlong_tile_part;
};

ErrCode Codec_JpxReadLayout(ByteSpan data, JpxLayout* layout);
