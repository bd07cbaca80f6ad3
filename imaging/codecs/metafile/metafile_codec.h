#pragma once

#include "imaging/core/codec.h"

// For Windows only. Both read a file into one vector page.
CodecDescriptor Codec_DescribeWmf();
CodecDescriptor Codec_DescribeEmf();
