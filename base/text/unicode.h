#pragma once

#include <optional>

#include "base/byte_reader.h"
#include "base/types.h"

inline constexpr WChar kByteOrderMark = 0xFEFF;
inline constexpr WChar kReplacementCharacter = 0xFFFD;
inline constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

inline constexpr uint32_t kCodePageAnsi = 0;
inline constexpr uint32_t kCodePageUtf8 = 65001;

constexpr bool Str_IsHighSurrogate(char32_t c) { return c >= 0xD800 && c < 0xDC00; }
constexpr bool Str_IsLowSurrogate(char32_t c) { return c >= 0xDC00 && c < 0xE000; }

// Takes the character at *index and moves behind it. A lone surrogate is returned as it is.
char32_t Str_NextCodePoint(WStringView text, size_t* index);
void Str_AppendCodePoint(WString* text, char32_t code_point);

// Plain UTF-8.
std::string Str_ToUtf8(WStringView text);
// UTF-8 that always starts with EF BB BF; an empty text gives an empty one.
std::string Str_Utf16ToUtf8(WStringView text);
// Skips a leading mark; malformed bytes become U+FFFD.
WString Str_Utf8ToUtf16(std::string_view text);

// UTF-16 as bytes; no mark is added or removed, and an odd last byte is dropped.
Bytes Str_ToUtf16Bytes(WStringView text, ByteOrder order);
WString Str_FromUtf16Bytes(ByteSpan bytes, ByteOrder order);

// Each byte as the character of that number, and back ("?" above U+00FF).
WString Str_FromLatin1(std::string_view text);
std::string Str_ToLatin1(WStringView text);

// Windows code pages. The native build knows UTF-8 and takes every other for 1252.
WString Str_AnsiToWide(std::string_view text, uint32_t code_page = kCodePageAnsi);
std::string Str_WideToAnsi(WStringView text, uint32_t code_page = kCodePageAnsi);
// Nothing when a byte is no character of the code page.
std::optional<WString> Str_AnsiToWideStrict(std::string_view text,
                                            uint32_t code_page = kCodePageAnsi);
// The number of the system's code page.
uint32_t Str_AnsiCodePage();
