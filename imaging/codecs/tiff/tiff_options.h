#pragma once

#include "imaging/core/codec_options.h"

CodecOptionList Codec_TiffSaveOptions();
CodecOptionList Codec_TiffPageProperties();
CodecOptionList Codec_DngPageProperties();
