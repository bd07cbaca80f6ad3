#pragma once

#include "base/byte_reader.h"
#include "imaging/core/codec.h"

inline constexpr int kTiffDefaultZipLevel = 7;

// Completes the page's options and asks for the pixels that they need.
ErrCode Codec_TiffPreparePage(CodecWritePage* page);

// Appends the pixels, as one strip, and a directory that nothing points at yet. Steps a progress
// that the caller has begun once a row.
ErrCode Tiff_WritePage(CStream& stream, ByteOrder order, CodecWritePage& page, CProgress& progress,
                       uint32_t* directory_offset);
