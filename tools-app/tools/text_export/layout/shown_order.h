#pragma once

#include <span>
#include <vector>

#include "base/types.h"

// Text written from right to left (Hebrew, Arabic and the scripts of their blocks) is drawn in the
// order it is shown, from the left. The place in `shown` of each unit of the text as it is read,
// or nothing when it holds no such text: a line of mostly such letters is read from the right, and
// numbers and words written from the left within it from their left; in another line only each
// stretch from such a letter to the last one before a letter written from the left is turned so.
// A mark stays after the letter it follows. A bracket read from the right is shown mirrored, and
// is turned back in `shown`.
std::vector<size_t> Tool_ReadingOrder(std::span<WChar> shown);
// Whether the character is a letter of a script written from right to left.
bool Tool_IsRightToLeft(WChar c);

// Counts the letters of texts, to tell whether most are written from right to left.
struct LetterDirections {
  void Count(WStringView text);
  bool ReadFromRight() const { return 2 * from_right > letters; }

  size_t from_right = 0;
  size_t letters = 0;  // of those and Latin ones
};
