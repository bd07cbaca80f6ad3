#pragma once

#include "base/error.h"
#include "base/types.h"

// The glyph names of a post table, by glyph; they point into the table. Version 3 has none.
// kErrFontTable for short data or an unknown version.
ErrCode Font_ReadPostNames(ByteSpan table, std::vector<std::string_view>* names);
