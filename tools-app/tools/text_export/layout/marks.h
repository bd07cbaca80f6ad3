#pragma once

#include <span>

#include "base/types.h"

// Whether the character combines with the one before it (a combining or enclosing mark, or a
// spacing mark that a script draws beside or over its base).
bool Tool_IsMark(char32_t c);
bool Tool_StartsWithMark(WStringView text);

// The vowel sign I of Devanagari, Bengali, Gurmukhi and Gujarati is shown before the consonants
// it follows in the text, and fonts that map glyphs to characters give it in that order. A run in
// which one such sign starts a syllable (it follows no consonant, which it always does as text)
// is in the order shown: each sign of it goes after the consonants that follow it. `lefts`, where
// not empty, go with their units.
void Tool_PutSignsAfterConsonants(std::span<WChar> text, std::span<double> lefts);
