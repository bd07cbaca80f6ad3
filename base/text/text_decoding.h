#pragma once

#include <vector>

#include "base/types.h"

enum class TextEncoding { kUtf8, kUtf16Little, kUtf16Big, kCodePage };

struct DecodedText {
  WString text;
  TextEncoding encoding = TextEncoding::kCodePage;
  bool has_mark = false;
  // The lines, counted from 1, that hold bytes that do not decode; each such byte or unit is
  // U+FFFD in the text. A line ends with LF, CR and LF, or CR alone.
  std::vector<size_t> undecodable_lines;
};

// The one rule for a text file that the user writes: a byte-order mark decides; else UTF-16
// without a mark, recognised by the zero bytes of its ASCII characters; else UTF-8 when the bytes
// are UTF-8 and not all ASCII; else the system's code page.
DecodedText Str_DecodeText(ByteSpan bytes);
// As the messages name it: "UTF-8", "UTF-16" or "code page 1252".
WString Str_EncodingName(TextEncoding encoding);
