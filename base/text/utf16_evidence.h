#pragma once

#include <vector>

#include "base/byte_reader.h"
#include "base/types.h"

// How surely a text without a byte-order mark, and without the zero bytes that UTF-16 gives ASCII,
// blanks and line ends, is UTF-16 of another script than Latin.
enum class Utf16Evidence { kNone, kPossible, kDecisive };

struct Utf16Weighing {
  Utf16Evidence evidence = Utf16Evidence::kNone;
  ByteOrder order = ByteOrder::kLittle;
  // The lines of the other reading, counted from 1, that read as no text does.
  std::vector<size_t> odd_lines;
};

// Weighs the bytes as UTF-16 against their reading in the code page or as UTF-8. UTF-16 needs
// every unit a character of one script (besides blanks, digits and punctuation); it is then
// possible, however the other reading looks. It is sure only in one byte order, where the other
// reading is noise, of symbols, punctuation inside words or capitals after small letters, which
// the halves of the units bring into it, and holds what no text of the code page or UTF-8 holds,
// a control or a byte that does not decode. A line end of one byte past the
// last unit leaves it possible at most.
Utf16Weighing Str_WeighUtf16(ByteSpan bytes, WStringView other_reading);
