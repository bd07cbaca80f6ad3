#pragma once

#include "imaging/core/codec.h"

// Windows icons, read only: a page with alpha for each bitmap of the directory.
CodecDescriptor Codec_DescribeIco();
