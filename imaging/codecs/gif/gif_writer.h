#pragma once

#include "imaging/core/codec.h"

inline constexpr int kGifMostBits = 8;

// The image type of indices of 1 to kGifMostBits bits.
constexpr CodecImageType Gif_ImageType(int bits) {
  return static_cast<CodecImageType>(static_cast<int>(CodecImageType::kIndexed1) + bits - 1);
}

ErrCode Gif_PrepareWrite(CodecWritePage* page);

// Each page becomes a frame with its own colour table at the top left of the screen.
ErrCode Gif_WritePages(CStream& stream, std::span<CodecWritePage> pages, CProgress& progress);
// The same for pages that come one at a time; the file is the same byte for byte.
ErrCode Gif_WriteEach(CStream& stream, const CodecNextPage& next, CProgress& progress);
