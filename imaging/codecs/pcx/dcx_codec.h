#pragma once

#include "imaging/core/codec.h"

// Several PCX images behind a table of offsets; pages can be edited in place.
CodecDescriptor Codec_DescribeDcx();
