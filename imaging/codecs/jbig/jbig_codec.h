#pragma once

#include "imaging/core/codec.h"

// JBIG (ITU-T T.82), read only.
CodecDescriptor Codec_DescribeJbig();
