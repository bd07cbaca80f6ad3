#pragma once

#include "base/types.h"

constexpr bool Str_IsDigit(char32_t c) { return c >= '0' && c <= '9'; }
// Tab to carriage return, and the blank.
constexpr bool Str_IsSpace(char32_t c) { return c == ' ' || (c >= 9 && c <= 13); }
// -1 for anything but a hexadecimal digit.
constexpr int Str_HexValue(char32_t c) {
  if (Str_IsDigit(c)) return static_cast<int>(c - '0');
  c |= 0x20;
  return c >= 'a' && c <= 'f' ? static_cast<int>(c - 'a') + 10 : -1;
}

bool Str_IsAscii(WStringView text);
// Two upper-case digits a byte.
std::string Str_ToHex(ByteSpan bytes);

WStringView Str_Trim(WStringView text);
std::string_view Str_Trim(std::string_view text);
// The pieces between any of the separators; the views point into `text`.
std::vector<WStringView> Str_Split(WStringView text, WStringView separators,
                                   bool keep_empty = false);
WString Str_ReplaceAll(WStringView text, WStringView sought, WStringView replacement);

// Wide texts change case by the system's tables, narrow ones in ASCII only.
WString Str_ToLower(WStringView text);
WString Str_ToUpper(WStringView text);
std::string Str_ToLower(std::string_view text);
int Str_CompareNoCase(WStringView first, WStringView second);
bool Str_EqualsNoCase(WStringView first, WStringView second);
bool Str_EqualsNoCase(std::string_view first, std::string_view second);
bool Str_StartsWithNoCase(WStringView text, WStringView prefix);
bool Str_StartsWithNoCase(std::string_view text, std::string_view prefix);
// The index of the first occurrence, or npos (also for an empty `sought`).
size_t Str_FindNoCase(WStringView text, WStringView sought, size_t start = 0);

// Reads white space, a sign and at most ten significant digits, wrapping at 32 bits. `end`
// receives the index behind what was taken, negated when there was no digit.
int32_t Str_ToInt(std::string_view text, int* end = nullptr);

// Copies into a fixed buffer, cutting the text so that the NUL fits.
void Str_CopyW(std::span<WChar> buffer, WStringView text);
// The same for narrow text. Returns the characters stored or, without a buffer, needed; both
// count the NUL.
int Str_CopyTruncA(char* buffer, int size, std::string_view text);
// The text of a fixed buffer whose NUL may be missing.
WStringView Str_FromBuffer(std::span<const WChar> buffer);
std::string_view Str_FromBuffer(std::span<const char> buffer);
