#include "base/text/pdf_syntax.h"

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

bool NeedsNameEscape(uint8_t byte) {
  constexpr std::string_view kDelimiters = "#%()/<>[]{}";
  return byte <= ' ' || byte > '~' || kDelimiters.find(static_cast<char>(byte)) != kDelimiters.npos;
}

}  // namespace

void Pdf_AppendName(std::string* out, std::string_view name) {
  for (const char character : name) {
    const auto byte = static_cast<uint8_t>(character);
    if (byte == 0) continue;
    if (NeedsNameEscape(byte)) {
      *out += '#';
      *out += kHexDigits[byte >> 4];
      *out += kHexDigits[byte & 0xF];
    } else {
      *out += character;
    }
  }
}

std::string Pdf_EscapeName(std::string_view name) {
  std::string escaped;
  Pdf_AppendName(&escaped, name);
  return escaped;
}

void Pdf_AppendLiteralByte(std::string* out, uint8_t byte, bool octal) {
  switch (byte) {
    case '\n':
      *out += "\\n";
      return;
    case '\f':
      *out += "\\f";
      return;
    case '\r':
      *out += "\\r";
      return;
    case '(':
    case ')':
    case '\\':
      *out += '\\';
      break;
    default:
      if (octal && (byte < ' ' || byte >= 0x80)) {
        *out += '\\';
        *out += static_cast<char>('0' + (byte >> 6));
        *out += static_cast<char>('0' + (byte >> 3 & 7));
        *out += static_cast<char>('0' + (byte & 7));
        return;
      }
  }
  *out += static_cast<char>(byte);
}

void Pdf_AppendLiteral(std::string* out, std::string_view bytes, bool octal) {
  *out += '(';
  for (const char byte : bytes) Pdf_AppendLiteralByte(out, static_cast<uint8_t>(byte), octal);
  *out += ')';
}
