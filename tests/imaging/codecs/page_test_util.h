#pragma once

#include <map>

#include "imaging/codecs/iqv_image.h"
#include "tests/support/test_util.h"

using PageOptions = std::map<uint32_t, int32_t>;

// Random bytes in every row.
ImagePagePtr NoisePage(int32_t width, int32_t height, PagePixelType type);
ImagePagePtr CopyOf(const ImagePagePtr& page);
// Red, green, blue and alpha of every pixel.
Bytes RgbaOf(const ImagePagePtr& page);
uint32_t PixelAt(const ImagePagePtr& page, int32_t x, int32_t y);
PagePixelType TypeOf(const ImagePagePtr& page);
Bytes SavePage(const ImagePagePtr& page, uint32_t format, const PageOptions& options = {});
ImagePagePtr LoadPage(ByteSpan file);
// The largest difference between two bytes in the same place; 256 when the sizes differ.
int LargestDifference(ByteSpan first, ByteSpan second);
