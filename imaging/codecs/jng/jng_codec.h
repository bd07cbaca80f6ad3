#pragma once

#include "imaging/core/codec.h"

// JPEG Network Graphics: JPEG data in PNG's chunks, with an alpha channel coded either way.
CodecDescriptor Codec_DescribeJng();
