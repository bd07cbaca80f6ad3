#pragma once

// Makes ordinary JPEG streams of the pieces that TIFF 6.0's own JPEG scheme scatters over a file.

#include "imaging/codecs/tiff/tiff_layout.h"

struct TiffExtent {
  uint64_t offset = 0;
  uint64_t size = 0;
};

bool Tiff_StartsJpeg(ByteSpan data);

// The interchange-format stream, if it holds the whole picture and not just a header.
std::optional<TiffExtent> Tiff_FindWholeJpeg(const CTiffDirectory& directory);

// Everything up to the entropy-coded data, from the interchange format or from the table tags.
ErrCode Tiff_BuildOldJpegHeader(const CTiffDirectory& directory, const TiffLayout& layout,
                                Bytes* header);

// A stream for a strip that lacks its start: behind `header`, set to this size, or where that is
// empty behind a start-of-image marker.
Bytes Tiff_CompleteJpeg(ByteSpan header, ByteSpan strip, uint32_t width, uint32_t height);
