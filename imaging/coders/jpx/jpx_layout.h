#pragma once

#include "imaging/coders/jpx/jpx_codec.h"

enum class JpxColorModel { kGray, kRgb, kYcc, kCmyk };

// What the boxes and the SIZ segment say, read without the library.
struct JpxLayout {
  JpxHeader header;
  JpxColorModel model = JpxColorModel::kGray;
};

ErrCode Codec_JpxReadLayout(ByteSpan data, JpxLayout* layout);
