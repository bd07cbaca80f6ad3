#pragma once

#include "imaging/core/codec.h"

// DNG must be registered first: TIFF is as sure of a DNG file as DNG is.
CodecDescriptor Codec_DescribeDng();
CodecDescriptor Codec_DescribeTiff();
