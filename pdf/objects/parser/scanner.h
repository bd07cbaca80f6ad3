#pragma once

#include "base/io/stream.h"

enum class PdfTokenType {
  kNone = 0,  // also a lone ">"
  kString = 1,
  kKeyword = 2,
  kName = 3,
  kInteger = 4,
  kReal = 5,
  kStream = 6,
  kEndObject = 7,
  kValue = 8,  // an array, a dictionary, true, false or null
  kInlineImage = 9,
  kArrayStart = 10,
  kArrayEnd = 11,
  kDictionaryStart = 12,
  kDictionaryEnd = 13,
  kReferenceMark = 14,
};

constexpr bool Pdf_IsWhiteSpace(uint8_t c) {
  return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == 0;
}

constexpr bool Pdf_IsDelimiter(uint8_t c) {
  return c == '/' || c == '<' || c == '>' || c == '[' || c == ']' || c == '(' || c == ')' ||
         c == '{' || c == '}' || c == '%';
}

// Cuts bytes into tokens. It always works on one block of memory: a token that reaches the end of
// the window on a stream is scanned again after the window has been moved.
class CPdfScanner {
 public:
  void SetSource(ByteSpan data);
  // Keeps the window when `start` lies inside it.
  void SetSource(CStream* stream, int64_t start, int64_t length);
  // Forgets the source and the window.
  void Release();

  // Every bare word is a kKeyword. kErrObjEndOfData when no token is left.
  ErrCode ScanToken();
  // Behind "ID": makes the data up to "EI" the token.
  ErrCode ScanInlineImage();
  // Puts the last token back.
  void Unread() { next_ = token_start_; }

  PdfTokenType Type() const { return type_; }
  std::string_view Text() const { return text_; }
  int64_t Integer() const { return integer_; }
  double Number() const {
    return type_ == PdfTokenType::kReal ? real_ : static_cast<double>(integer_);
  }
  int64_t Position() const { return window_offset_ + (next_ - begin_); }

 private:
  bool HasMore() const { return stream_ && window_offset_ + (end_ - begin_) < limit_; }
  ErrCode Refill();
  bool SkipSpace();
  void Scan();
  void ScanNumber();
  void ScanName();
  void ScanWord(const uint8_t* start);
  void ScanLiteralString();
  void ScanEscape();
  void ScanHexString();
  void ScanAngleBracket();

  const uint8_t* begin_ = nullptr;
  const uint8_t* end_ = nullptr;
  const uint8_t* next_ = nullptr;
  const uint8_t* token_start_ = nullptr;
  CStream* stream_ = nullptr;
  int64_t window_offset_ = 0;
  int64_t limit_ = 0;
  Bytes window_;

  PdfTokenType type_ = PdfTokenType::kNone;
  std::string_view text_;
  std::string decoded_;
  int64_t integer_ = 0;
  double real_ = 0;
};
