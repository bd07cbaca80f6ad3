#pragma once

#include "base/types.h"

// Whether the character combines with the one before it (a combining or enclosing mark, or a
// spacing mark that a script draws beside or over its base).
bool Tool_IsMark(char32_t c);
bool Tool_StartsWithMark(WStringView text);
