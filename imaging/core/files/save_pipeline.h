#pragma once

#include "imaging/core/image_page.h"

// Writes decoded pages into an empty stream: settles their options, lets the codec say what it
// needs, and converts the rows as it fetches them.
ErrCode Img_WritePages(const CodecDescriptor& codec, std::span<const CImagePage* const> pages,
                       CStream& stream, CProgress& progress);
