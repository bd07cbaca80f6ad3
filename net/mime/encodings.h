#pragma once

#include "base/types.h"

// Appends padded base64 without line breaks.
void Net_Base64Encode(ByteSpan bytes, std::string* out);
// Skips every character outside the alphabet; the padding may be missing.
std::string Net_Base64Decode(std::string_view text);

// The text as UTF-8 in lines of at most 76 characters. Blanks and line breaks are escaped too.
std::string Net_QuotedPrintable(WStringView text);

// Encoded words ("=?utf-8?B?...?="), one a line, each holding whole characters.
std::string Net_EncodeWord(std::string_view utf8);
std::string Net_EncodeHeader(WStringView text);

// A part of an address with each "%XX" read as a byte of UTF-8, as web addresses are written; a
// "%" without two hexadecimal digits stays as it is.
WString Net_DecodePercent(WStringView text);

// In double quotes, with quotes and backslashes escaped and line breaks dropped.
std::string Net_Quote(std::string_view text);
// Doubles the dot at the start of a line; `text` itself starts a line.
std::string Net_DoubleLeadingDots(std::string_view text);

template <typename Text>
bool Net_HasControlCharacter(const Text& text) {
  for (const auto c : text) {
    if (static_cast<uint32_t>(c) < ' ' || c == 0x7F) return true;
  }
  return false;
}

template <typename Char>
std::basic_string<Char> Net_DropLineBreaks(std::basic_string<Char> text) {
  std::erase_if(text, [](Char c) { return c == '\r' || c == '\n' || c == '\0'; });
  return text;
}
