#pragma once

#include <string>
#include <string_view>

#include "base/types.h"

// Appends a name's bytes as they stand after its "/": delimiters, "#", blanks and bytes outside
// printable ASCII become "#XX". A NUL byte, which no name may hold, is left out.
void Pdf_AppendName(std::string* out, std::string_view name);
std::string Pdf_EscapeName(std::string_view name);

// Appends one byte of a literal string, with the escapes that the string's syntax needs; `octal`
// also escapes the bytes outside printable ASCII, for output that must stay 7-bit.
void Pdf_AppendLiteralByte(std::string* out, uint8_t byte, bool octal = false);
// The whole string in parentheses.
void Pdf_AppendLiteral(std::string* out, std::string_view bytes, bool octal = false);
