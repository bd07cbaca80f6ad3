#pragma once

#include "base/types.h"

// The Windows code page of GB 18030.
inline constexpr uint32_t kGb18030CodePage = 54936;

// The character of a code of GB 18030 of one, two or four bytes, given as its bytes big-endian
// (0x81308130 for the first of four bytes); 0 for a code that stands for none. The system's
// conversion lacks this code page in places, and the text of a font must not depend on that.
char32_t Font_Gb18030Character(uint32_t code);
