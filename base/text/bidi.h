#pragma once

#include <optional>

#include "base/types.h"

// How a character orders the text around it, as its bidirectional class gives it.
enum class TextDirection : uint8_t {
  // Spaces, punctuation, symbols, combining marks and the characters that are not shown, which
  // go with their neighbours.
  kNeutral,
  kLeftToRight,
  // A letter of Hebrew, Arabic or another script written from the right.
  kRightToLeft,
  // Digits: numbers read from the left in text of either direction.
  kNumber,
};
TextDirection Str_DirectionOf(char32_t c);

// Whether the character goes with a number beside it, as a percent or a currency sign does.
bool Str_IsNumberSign(char32_t c);

// The character whose glyph is the mirror image of this one's, such as ')' for '(', or `c`.
char32_t Str_MirroredOf(char32_t c);

// The direction of a paragraph as its first letter of a strong direction gives it: right to left
// for Hebrew or Arabic, left to right for Latin, none where it holds no such letter.
std::optional<bool> Str_IsRightToLeft(WStringView paragraph);

// Whether the text holds a character that is written from right to left, or an Arabic digit:
// only such a line needs Str_VisualLine.
bool Str_HasRightToLeft(WStringView text);

// One line of a paragraph, with the joined forms of its Arabic letters, in the order from left to
// right in which it is drawn, as the bidirectional algorithm of Unicode orders a paragraph without
// explicit embeddings: runs of the other direction are reversed, numbers stay in their order, and
// brackets within right-to-left runs are mirrored.
WString Str_VisualLine(WStringView line, bool right_to_left);

// The letters of Arabic in the forms that join them to their neighbours (initial, medial, final or
// isolated), and lam with alef as their ligature, in logical order.
WString Str_ShapeArabic(WStringView text);
