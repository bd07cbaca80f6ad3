#pragma once

#include "imaging/core/codec.h"

// The portable formats, plain and raw: kFormatPbm, kFormatPgm or kFormatPpm.
CodecDescriptor Codec_DescribePnm(uint32_t format);
