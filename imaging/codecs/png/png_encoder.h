#pragma once

#include "imaging/core/codec.h"

inline constexpr uint32_t kPropPngFilter = FourCC("FILT");

ErrCode Codec_PngPrepareWrite(CodecWritePage* page);
ErrCode Codec_PngWrite(CStream& stream, CodecWritePage& page, CProgress& progress);
