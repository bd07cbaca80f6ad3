#pragma once

#include "imaging/core/codec.h"

// PC Paintbrush files.
CodecDescriptor Codec_DescribePcx();
