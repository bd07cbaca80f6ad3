#pragma once

#include "imaging/core/codec.h"

// The type that a page is written as: the one asked for or the format's substitute for it, else
// the one that suits the pixels, else the format's default.
CodecImageType Img_ChooseImageType(const CodecDescriptor& codec, PagePixelType pixels,
                                   CodecImageType requested);

// Gives each option that is missing, or whose value its description does not allow, its default.
// Sub-options count while their value is chosen.
void Img_CheckOptions(const CodecOptionList& descriptions, CPropSet* options);
