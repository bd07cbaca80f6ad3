#pragma once

#include "imaging/core/codec.h"

CodecDescriptor Codec_DescribeJpeg();
