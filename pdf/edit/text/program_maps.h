#pragma once

#include <functional>

#include "base/types.h"

// What an embedded font program says about the characters of its codes.

using CodeTextCallback = std::function<void(uint16_t code, WStringView text)>;

enum class TrueTypeCodes { kGlyphs, kTextBytes, kSymbolBytes };

// By the glyph names of the post table or else the Unicode cmap. False when there is neither.
bool Edt_ReadTrueTypeMaps(ByteSpan program, TrueTypeCodes codes, const CodeTextCallback& report);
// By the built-in encoding of a Type 1 or CFF program.
void Edt_ReadPostScriptEncoding(ByteSpan program, const CodeTextCallback& report);
