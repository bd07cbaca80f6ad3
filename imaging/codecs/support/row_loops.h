#pragma once

#include "imaging/core/codec.h"

// Runs `work` for rows 0 to height - 1 as one run of the progress. The first result other than
// kOk, or a cancel, ends the loop and is returned.
ErrCode Codec_ForEachRow(uint32_t height, CProgress& progress,
                         const std::function<ErrCode(uint32_t y)>& work);

// Codec_ForEachRow over the page's rows, which the file stores from the top, or from the bottom if
// `bottom_up`. A warning from `work` means that the data ended within that row; the rows after it
// are the page's missing rows, and the rows before it what the damage report is told was read.
ErrCode Codec_ReadEachRow(CodecPageInfo* page, bool bottom_up, CProgress& progress,
                          const std::function<ErrCode(uint32_t y)>& work);

// Appends the coded form of one row to `out`.
using RowEncoder = std::function<void(uint32_t y, ByteSpan row, Bytes* out)>;

// Fetches each row of the page, codes it and writes the bytes in large pieces. Steps a progress
// that the caller has begun once a row.
ErrCode Codec_WriteRows(CStream& stream, CodecWritePage& page, CProgress& progress,
                        const RowEncoder& encode);

// Begins the progress with the pages' rows as its total, and ends it after `work`.
ErrCode Codec_WithRowProgress(std::span<const CodecWritePage> pages, CProgress& progress,
                              const std::function<ErrCode()>& work);

// Codec_WriteRows as a run of the progress of its own.
ErrCode Codec_WritePage(CStream& stream, CodecWritePage& page, CProgress& progress,
                        const RowEncoder& encode);

// PrepareWrite of a format that knows only black and white; any other image type is refused.
ErrCode Codec_PrepareBlackWhite(CodecWritePage* page, PaletteEntry zero, PaletteEntry one);

// Sample x of a row of packed samples of 1, 2, 4 or 8 bits, highest bits first.
inline uint8_t Codec_GetPacked(ByteSpan row, size_t x, uint32_t bits) {
  const size_t bit = x * bits;
  return static_cast<uint8_t>(row[bit / 8] >> (8 - bits - bit % 8) & ((1u << bits) - 1));
}

// The sample's bits must be zero so far.
inline void Codec_PutPacked(MutableByteSpan row, size_t x, uint32_t bits, uint32_t value) {
  const size_t bit = x * bits;
  row[bit / 8] |= static_cast<uint8_t>(value << (8 - bits - bit % 8));
}
