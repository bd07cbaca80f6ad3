#pragma once

#include "base/text/format.h"
#include "base/text/pdf_syntax.h"

// Collects PDF syntax in memory.
class CPdfOutStream {
 public:
  void WriteText(std::string_view text) { text_ += text; }
  void WriteChar(char character) { text_ += character; }
  void WriteLine(std::string_view text = {}) { (text_ += text) += '\n'; }

  // As Str_FormatA, except that every real is written by Fmt_Real.
  template <typename... Arguments>
  void Printf(std::string_view format, const Arguments&... arguments) {
    PrintfV(format, {FormatArg(arguments)...});
  }
  template <typename... Arguments>
  void PrintLine(std::string_view format, const Arguments&... arguments) {
    Printf(format, arguments...);
    WriteLine();
  }

  // With its parentheses.
  void WriteLiteral(std::string_view bytes, bool escape_non_printable = false) {
    Pdf_AppendLiteral(&text_, bytes, escape_non_printable);
  }
  void WriteLiteralByte(uint8_t byte, bool escape_non_printable = false) {
    Pdf_AppendLiteralByte(&text_, byte, escape_non_printable);
  }
  void WriteHex16(uint16_t value);

  const std::string& Text() const { return text_; }
  ByteSpan Data() const { return AsBytes(text_); }
  size_t Size() const { return text_.size(); }
  // Takes out what was written from `offset` on.
  std::string TakeFrom(size_t offset);

 private:
  void PrintfV(std::string_view format, std::initializer_list<FormatArg> arguments);

  std::string text_;
};

// "[4 0 R 7 0 R]"
std::string Fmt_ReferenceArray(std::span<const int> object_numbers);
