#pragma once

#include "imaging/codecs/tiff/compression/tiff_scheme.h"

// For Compression 6 and 7.
ErrCode Codec_TiffCreateJpegDecoder(const CTiffDirectory& directory, const TiffLayout& stored,
                                    std::unique_ptr<CTiffScheme>* scheme);
