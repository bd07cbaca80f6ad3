#pragma once

#include <optional>

#include "base/types.h"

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
