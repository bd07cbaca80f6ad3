#include "pdf/writer/output/out_stream.h"

#include <algorithm>
#include <utility>

#include "pdf/writer/output/numbers.h"

void CPdfOutStream::PrintfV(std::string_view format, std::initializer_list<FormatArg> arguments) {
  for (const FormatArg& argument : arguments) {
    const size_t start = format.find('%');
    const size_t letter = format.find_first_of("cdfsxX", start);
    if (letter == std::string_view::npos) break;
    text_ += format.substr(0, start);
    if (argument.kind == FormatArg::Kind::kReal) {
      text_ += Fmt_Real(argument.real);
    } else if (argument.kind == FormatArg::Kind::kNarrow) {
      text_ += argument.narrow;
    } else {
      text_ += Str_FormatV(format.substr(start, letter + 1 - start), {argument});
    }
    format.remove_prefix(letter + 1);
  }
  text_ += format;
}

void CPdfOutStream::WriteLiteral(std::string_view bytes, bool escape_non_printable) {
  text_ += '(';
  for (const uint8_t byte : AsBytes(bytes)) WriteLiteralByte(byte, escape_non_printable);
  text_ += ')';
}

void CPdfOutStream::WriteLiteralByte(uint8_t byte, bool escape_non_printable) {
  switch (byte) {
    case '\n':
      return WriteText("\\n");
    case '\f':
      return WriteText("\\f");
    case '\r':
      return WriteText("\\r");
    case '(':
    case ')':
    case '\\':
      text_ += '\\';
      break;
    default:
      if (escape_non_printable && (byte < ' ' || byte >= 0x80)) {
        return WriteText(Str_FormatA("\\%03o", byte));
      }
  }
  text_ += static_cast<char>(byte);
}

void CPdfOutStream::WriteHex16(uint16_t value) {
  for (int shift = 12; shift >= 0; shift -= 4) text_ += "0123456789ABCDEF"[value >> shift & 0xF];
}

std::string CPdfOutStream::TakeFrom(size_t offset) {
  if (offset == 0) return std::exchange(text_, {});
  std::string tail = text_.substr(offset);
  text_.resize(offset);
  return tail;
}

std::string Fmt_EscapeName(std::string_view name) {
  constexpr std::string_view kDelimiters = "#%()/<>[]{}";
  std::string escaped;
  for (const char character : name) {
    const auto byte = static_cast<uint8_t>(character);
    if (byte == 0) continue;
    if (byte <= ' ' || byte > '~' || kDelimiters.find(character) != std::string_view::npos) {
      escaped += Str_FormatA("#%02X", byte);
    } else {
      escaped += character;
    }
  }
  return escaped;
}

std::string Fmt_ReferenceArray(std::span<const int> object_numbers) {
  std::string text = "[";
  for (const int number : object_numbers) {
    text += Str_FormatA(text.size() == 1 ? "%d 0 R" : " %d 0 R", number);
  }
  return text + ']';
}
