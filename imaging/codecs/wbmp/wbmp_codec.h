#pragma once

#include "imaging/core/codec.h"

// Wireless bitmaps of type 0.
CodecDescriptor Codec_DescribeWbmp();
