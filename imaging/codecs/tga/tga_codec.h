#pragma once

#include "imaging/core/codec.h"

// Truevision Targa files of versions 1 and 2.
CodecDescriptor Codec_DescribeTga();
