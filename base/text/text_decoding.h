#pragma once

#include <optional>
#include <vector>

#include "base/types.h"

enum class TextEncoding { kUtf8, kUtf16Little, kUtf16Big, kCodePage, kUtf32Little, kUtf32Big };

struct DecodedText {
  WString text;
  TextEncoding encoding = TextEncoding::kCodePage;
  bool has_mark = false;
  // The lines, counted from 1, that hold bytes that do not decode; each such byte or unit is
  // U+FFFD in the text. A line ends with LF, CR and LF, or CR alone.
  std::vector<size_t> undecodable_lines;
  // The lines that hold a zero byte or another control character than a tab, a line end or a form
  // feed, which no text holds: the file is in an encoding that its bytes did not show, such as
  // UTF-16 without its mark, or it is no text.
  std::vector<size_t> control_lines;
  // The lines of a text read in the code page or as UTF-8 without its mark whose bytes read as
  // well as UTF-16 of one script without its mark, where the evidence did not decide.
  std::vector<size_t> utf16_lines;
  // For a text without a byte-order mark that its bytes let be read as well in another encoding,
  // which they did not decide: that encoding. Every reader of a text file names the guess
  // (Str_DescribeGuess), so that the user can choose the other reading.
  std::optional<TextEncoding> other_reading;
};

// The words that name a guess: the reading taken, and the other, which a byte-order mark chooses.
inline constexpr WStringView kGuessedReading =
    W("Read as %s, though it may be %s without its byte-order mark: if it is, save it with its "
      "mark");

// The one rule for a text file that the user writes: a byte-order mark decides (UTF-32 before
// UTF-16); else UTF-16 without a mark, recognised by the zero bytes of its ASCII characters or of
// its blanks and line ends alone; else UTF-8 when the bytes hold more of its sequences than bytes
// that are none, else the system's code page; but UTF-16 of one script where that reading is noise
// that no text of the code page or UTF-8 holds (see Str_WeighUtf16). UTF-8 that decodes whole,
// without controls, stays UTF-8.
DecodedText Str_DecodeText(ByteSpan bytes);
// What PDF readers open as a PDF file, whatever stands before its header: "%PDF-" with a version
// in the first 1024 bytes, and an object after it, without which no reader opens it. A text that
// only speaks of the header and of the end of a file stays a text.
bool Str_IsPdfFile(ByteSpan bytes);
// As the messages name it: "UTF-8", "UTF-16", "UTF-32" or "code page 1252".
WString Str_EncodingName(TextEncoding encoding);
// With the byte order, where it tells one reading from another: "UTF-16 big-endian".
WString Str_ReadingName(TextEncoding encoding);
// The sentence of `format` (kGuessedReading, or its translation) for a text whose reading was a
// guess; empty for one whose bytes decided it.
WString Str_DescribeGuess(const DecodedText& decoded, WStringView format = kGuessedReading);
