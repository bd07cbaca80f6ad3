#pragma once

#include "imaging/core/codec.h"

// The type that a page is written as: the one asked for or the format's substitute for it, else
// the one that suits the pixels, else the format's default. A format's black and white type suits
// only two-colour pixels whose colours are black and white; others are written as a palette
// of 256 would be, keeping their colours.
CodecImageType Img_ChooseImageType(const CodecDescriptor& codec, PagePixelType pixels,
                                   CodecImageType requested, bool black_and_white = true);

// Whether the first two entries of a two-colour palette are black and white, in either order.
bool Img_IsBlackAndWhite(const Palette& palette);

// Gives each option that is missing, or whose value its description does not allow, its default.
// Sub-options count while their value is chosen.
void Img_CheckOptions(const CodecOptionList& descriptions, CPropSet* options);
