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

// A glyph that stands for several letters, as the ligature of lam with alef does, gives them in
// the order they are read, where the units of a line written from the right are in the order they
// are shown. The letters of each such glyph written from the right are put in the order shown, so
// that reading its line from the right gives them back in their order. `starts_glyph`, where as
// long as `text`, says where each glyph begins.
void Tool_ShowLettersOfGlyphs(std::span<WChar> text, const std::vector<bool>& starts_glyph);

// Counts the letters of texts, to tell whether most are written from right to left.
struct LetterDirections {
  void Count(WStringView text);
  bool ReadFromRight() const { return 2 * from_right > letters; }

  size_t from_right = 0;
  size_t letters = 0;  // of those and Latin ones
};
