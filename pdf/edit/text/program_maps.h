#pragma once

#include <functional>

#include "base/types.h"

// What an embedded font program says about the characters of its codes.

using CodeTextCallback = std::function<void(uint16_t code, WStringView text)>;

enum class TrueTypeCodes { kGlyphs, kTextBytes, kSymbolBytes };

// By the glyph names of the post table or else the Unicode cmap. False when there is neither.
bool Edt_ReadTrueTypeMaps(ByteSpan program, TrueTypeCodes codes, const CodeTextCallback& report);
using CodeWidthCallback = std::function<void(uint16_t code, double width)>;

// The advances of a simple font's codes in thousandths of the font size, as its program draws
// them: a TrueType program's glyphs found as Edt_ReadTrueTypeMaps finds them, a Type 1 or CFF
// program's by its own encoding or else by `glyph_names`, those of the font's encoding.
void Edt_ReadProgramWidths(ByteSpan program, TrueTypeCodes codes,
                           std::span<const std::string_view> glyph_names,
                           const CodeWidthCallback& report);
// By the built-in encoding of a Type 1 or CFF program.
void Edt_ReadPostScriptEncoding(ByteSpan program, const CodeTextCallback& report);
