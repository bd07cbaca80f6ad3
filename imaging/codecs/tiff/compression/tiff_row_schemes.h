#pragma once

#include "imaging/codecs/tiff/compression/tiff_scheme.h"

// Null unless the pixels are single samples of 4 bits.
std::unique_ptr<CTiffScheme> Tiff_CreateThunderScanScheme(const TiffLayout& layout);
// The run-length coded byte planes of 16-bit LogL and 32-bit LogLuv codes.
std::unique_ptr<CTiffScheme> Tiff_CreateLogLuvScheme(const TiffLayout& decoded);
