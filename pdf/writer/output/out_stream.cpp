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

void CPdfOutStream::WriteHex16(uint16_t value) {
  for (int shift = 12; shift >= 0; shift -= 4) text_ += "0123456789ABCDEF"[value >> shift & 0xF];
}

std::string CPdfOutStream::TakeFrom(size_t offset) {
  if (offset == 0) return std::exchange(text_, {});
  std::string tail = text_.substr(offset);
  text_.resize(offset);
  return tail;
}

std::string Fmt_ReferenceArray(std::span<const int> object_numbers) {
  std::string text = "[";
  for (const int number : object_numbers) {
    text += Str_FormatA(text.size() == 1 ? "%d 0 R" : " %d 0 R", number);
  }
  return text + ']';
}
