#pragma once

#include <functional>

#include "imaging/core/image_page.h"
#include "imaging/core/iqv_types.h"

// Writes decoded pages, or pages whose rows come from a source, into an empty stream: settles their
// options, lets the codec say what it needs, and converts the rows as it fetches them.
ErrCode Img_WritePages(const CodecDescriptor& codec, std::span<CImagePage* const> pages,
                       CStream& stream, CProgress& progress);

// Gives the next page of a save, or null once there are no more.
using ImgPageSource = std::function<ErrCode(ImagePagePtr* page)>;
// The same for `first` and the pages that `source` gives after it, of which `expected` are foreseen
// in all. A codec with kCodecWritesEach gets them one at a time, and each is let go once it is
// written, so that a file of many large pages takes the memory of one; other codecs get them all
// at once, and a codec of single pictures the first. Every page is taken from the source, whatever
// becomes of it, unless the writing fails.
ErrCode Img_WritePagesFrom(const CodecDescriptor& codec, ImagePagePtr first,
                           const ImgPageSource& source, uint32_t expected, CStream& stream,
                           CProgress& progress);

// What writing a page of that size and pixels with those options would give before its first row,
// the refusal of a size that the format cannot hold among it, without the page itself.
ErrCode Img_CheckPageFits(const CodecDescriptor& codec, const CPropSet& options, uint32_t width,
                          uint32_t height, PagePixelType pixels);
