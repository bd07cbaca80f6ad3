#pragma once

#include "imaging/core/codec.h"

// GIF. Each frame of an animation is a page that shows the whole screen at that moment.
CodecDescriptor Codec_DescribeGif();
