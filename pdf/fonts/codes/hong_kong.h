#pragma once

#include "base/types.h"

// Windows gives the characters of the Hong Kong supplementary set, which Big5 keeps in its
// user-defined areas, as private-use code points; text made that way holds them as well.

// The character such a code point stands for, or 0.
char32_t Font_HongKongCharacter(char32_t private_use);
// Appends `text` with each such code point as its character.
void Font_AppendHongKongText(WStringView text, WString* out);
