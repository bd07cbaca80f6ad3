#pragma once

#include <optional>

#include "base/types.h"

// By the Adobe Glyph List, or from "uniXXXX" or "uXXXXX"; what follows a full stop is ignored.
std::optional<char32_t> Font_GlyphNameToCode(std::string_view name);
// The same, but a ligature ("f_i", "uni00660069") gives all its characters. Empty when unknown.
WString Font_GlyphNameToText(std::string_view name);

// The 391 strings that the Compact Font Format predefines.
std::span<const std::string_view> CffStandardStrings();
// The 258 glyph names that a post table predefines.
std::span<const std::string_view> Font_MacintoshGlyphNames();
