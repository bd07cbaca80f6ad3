#include "pdf/objects/parser/lexer.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "base/checked_math.h"
#include "base/error_registry.h"
#include "base/text/string_util.h"
#include "pdf/objects/model/document.h"
#include "pdf/objects/parser/inline_image.h"

namespace {

using namespace std::string_view_literals;

constexpr int kMaxNesting = 200;
constexpr size_t kMaxInlineEntries = 256;
constexpr std::string_view kTooDeep = "arrays and dictionaries are nested more than 200 deep";
// Digits beyond this do not fit 64 bits, and change no real that matters.
constexpr int64_t kLargestMantissa = 100'000'000'000'000'000;

enum class CharClass : uint8_t { kRegular, kWhiteSpace, kDelimiter };

constexpr auto kClasses = [] {
  std::array<CharClass, 256> classes{};
  for (const char c : "\0\t\n\f\r "sv) classes[c] = CharClass::kWhiteSpace;
  for (const char c : "%()/<>[]{}"sv) classes[c] = CharClass::kDelimiter;
  return classes;
}();

bool IsOctal(int c) { return c >= '0' && c <= '7'; }

}  // namespace

bool Pdf_IsWhiteSpace(uint8_t c) { return kClasses[c] == CharClass::kWhiteSpace; }

bool Pdf_IsDelimiter(uint8_t c) { return kClasses[c] == CharClass::kDelimiter; }

ErrCode CPdfLexer::NextObject(PdfToken* token) {
  const ErrCode code = Read(token, 0);
  if (!options_.inline_images || Err_Failed(code)) return code;
  if (token->type == PdfToken::Type::kValue && in_inline_dictionary_) {
    inline_entries_.push_back(token->value);
    // No picture's dictionary holds nearly as many; the data's length is then not known.
    if (inline_entries_.size() > kMaxInlineEntries) {
      in_inline_dictionary_ = false;
      inline_entries_.clear();
    }
  } else if (token->type != PdfToken::Type::kValue) {
    in_inline_dictionary_ = token->IsKeyword("BI");
    inline_entries_.clear();
  }
  return code;
}

std::optional<int64_t> CPdfLexer::NextInteger() {
  PdfToken token;
  return Err_Failed(NextObject(&token)) ? std::nullopt : token.AsInteger();
}

void CPdfLexer::CompleteReference(CPdfObject* value) {
  if (value->Kind() != PdfObjectKind::kInteger) return;
  const size_t start = position_;
  SkipWhiteSpace();
  if (PdfToken token; Str_IsDigit(Peek()) && NextInteger() && Err_Succeeded(NextObject(&token)) &&
                      token.IsKeyword("R")) {
    *value = MakeReference(*value->AsInteger());
  } else {
    position_ = start;
  }
}

void CPdfLexer::SkipWhiteSpace() {
  while (!AtEnd()) {
    if (Peek() == '%') {
      position_ = std::min(input_.find_first_of("\r\n", position_), input_.size());
    } else if (Pdf_IsWhiteSpace(input_[position_])) {
      ++position_;
    } else {
      return;
    }
  }
}

void CPdfLexer::SkipRegular() {
  while (!AtEnd() && kClasses[Peek()] == CharClass::kRegular) ++position_;
}

ErrCode CPdfLexer::Read(PdfToken* token, int depth) {
  *token = {};
  SkipWhiteSpace();
  if (AtEnd()) return kErrPdfEndOfData;

  const int c = Peek();
  if (Str_IsDigit(c) || c == '-' || c == '+' || c == '.') {
    token->value = ReadNumber();
  } else if (c == '/') {
    token->value = ReadName();
  } else if (c == '[' || (c == '<' && Peek(1) == '<')) {
    position_ += c == '[' ? 1 : 2;
    return ReadContainer(c == '<', &token->value, depth);
  } else if (c == '(' || c == '<') {
    ++position_;
    return MakeString(c == '(' ? ReadLiteralString() : ReadHexString(), &token->value);
  } else {
    ReadKeyword(token);
  }
  return kOk;
}

ErrCode CPdfLexer::ReadElements(CPdfArray* elements, int depth) {
  const auto is_integer = [&](size_t from_end) {
    return elements->Get(elements->size() - from_end).Kind() == PdfObjectKind::kInteger;
  };
  for (PdfToken token;;) {
    const size_t start = position_;
    const ErrCode code = Read(&token, depth);
    if (code == kErrPdfEndOfData || token.IsKeyword("]") || token.IsKeyword(">>")) return kOk;
    RETURN_IF_FAILED(code);
    if (token.type == PdfToken::Type::kValue) {
      elements->push_back(std::move(token.value));
    } else if (token.IsKeyword("R") && is_integer(1) && is_integer(2)) {
      elements->pop_back();
      elements->back() = MakeReference(*elements->back().AsInteger());
    } else if (token.IsKeyword("endobj") || token.IsKeyword("stream")) {
      // A container that was never closed must not swallow the objects behind it.
      position_ = start;
      return kOk;
    }
  }
}

ErrCode CPdfLexer::ReadContainer(bool is_dictionary, CPdfObject* value, int depth) {
  if (depth == kMaxNesting) return Err_FailWith(kErrPdfBadStructure, std::string(kTooDeep));
  CPdfArray elements;
  elements.reserve(is_dictionary ? 16 : 4);
  RETURN_IF_FAILED(ReadElements(&elements, depth + 1));
  if (!is_dictionary) {
    *value = std::move(elements);
    return kOk;
  }
  std::vector<CPdfDictEntry> entries;
  entries.reserve(elements.size() / 2);
  for (size_t i = 0; i + 1 < elements.size(); i += 2) {
    if (elements[i].Kind() != PdfObjectKind::kName) return kErrPdfBadStructure;
    entries.push_back({std::string(*elements[i].AsName()), std::move(elements[i + 1])});
  }
  *value = CPdfDictionary(std::move(entries));
  return kOk;
}

ErrCode CPdfLexer::MakeString(std::string bytes, CPdfObject* value) const {
  if (options_.string_cipher.IsActive()) {
    Bytes data = ToBytes(AsBytes(bytes));
    RETURN_IF_FAILED(options_.string_cipher.Decrypt(&data));
    bytes = AsText(data);
  }
  *value = CPdfString(std::move(bytes));
  return kOk;
}

CPdfObject CPdfLexer::MakeReference(int64_t number) const {
  return options_.document ? CPdfObject::Reference(options_.document->GetObject(number))
                           : CPdfObject::Unresolved(ClampCast<uint32_t>(number));
}

CPdfObject CPdfLexer::ReadNumber() {
  const int sign = Peek() == '-' ? -1 : 1;
  if (Peek() == '-' || Peek() == '+') ++position_;
  int64_t mantissa = 0;
  int64_t exponent = 0;
  bool is_real = false;
  for (; Str_IsDigit(Peek()) || (Peek() == '.' && !is_real); ++position_) {
    if (Peek() == '.') {
      is_real = true;
    } else if (mantissa < kLargestMantissa) {
      mantissa = mantissa * 10 + (Peek() - '0');
      exponent -= is_real;
    } else {
      exponent += !is_real;
    }
  }
  if (!is_real && exponent == 0) return CPdfObject::Integer(sign * mantissa);

  double scale = 1;
  for (int64_t i = std::min<int64_t>(std::abs(exponent), 280); i > 0; --i) scale *= 10;
  const auto digits = static_cast<double>(sign * mantissa);
  return CPdfObject::Real(exponent < 0 ? digits / scale : digits * scale);
}

CPdfObject CPdfLexer::ReadName() {
  const size_t start = ++position_;
  SkipRegular();
  const std::string_view text = input_.substr(start, position_ - start);
  if (text.find('#') == text.npos) return CPdfObject::Name(text);

  std::string name;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '#' && i + 2 < text.size() && Str_HexValue(text[i + 1]) >= 0 &&
        Str_HexValue(text[i + 2]) >= 0) {
      name += static_cast<char>(Str_HexValue(text[i + 1]) << 4 | Str_HexValue(text[i + 2]));
      i += 2;
    } else {
      name += text[i];
    }
  }
  return CPdfObject::Name(name);
}

std::string CPdfLexer::ReadLiteralString() {
  std::string bytes;
  for (size_t depth = 1; !AtEnd();) {
    const char c = input_[position_++];
    if (c == '(') ++depth;
    if (c == ')' && --depth == 0) break;
    if (c != '\\') {
      bytes += c;
    } else if (!AtEnd()) {
      ReadEscape(&bytes);
    }
  }
  return bytes;
}

void CPdfLexer::ReadEscape(std::string* bytes) {
  const char c = input_[position_++];
  if (IsOctal(c)) {
    int value = c - '0';
    for (int digits = 1; digits < 3 && IsOctal(Peek()) && value < 32; ++digits) {
      value = value * 8 + (input_[position_++] - '0');
    }
    *bytes += static_cast<char>(value);
  } else if (c == '\r') {
    if (Peek() == '\n') ++position_;
  } else if (c != '\n') {
    const size_t letter = "nrtbf"sv.find(c);
    *bytes += letter == std::string_view::npos ? c : "\n\r\t\b\f"[letter];
  }
}

std::string CPdfLexer::ReadHexString() {
  std::string bytes;
  for (bool is_high = true; !AtEnd();) {
    const char c = input_[position_++];
    if (c == '>') break;
    const int digit = Str_HexValue(c);
    if (digit < 0) continue;
    if (is_high) bytes += '\0';
    bytes.back() = static_cast<char>(bytes.back() | digit << (is_high ? 4 : 0));
    is_high = !is_high;
  }
  return bytes;
}

void CPdfLexer::ReadKeyword(PdfToken* token) {
  const size_t start = position_;
  const char first = input_[position_++];
  if (first == '>' && Peek() == '>') ++position_;
  if (!Pdf_IsDelimiter(first)) SkipRegular();

  const std::string_view text = input_.substr(start, position_ - start);
  if (text == "true" || text == "false") {
    token->value = CPdfObject::Boolean(text == "true");
  } else if (text == "null") {
    token->value = CPdfObject::Null();
  } else if (text == "ID" && options_.inline_images) {
    token->type = PdfToken::Type::kInlineImage;
    token->text = ReadInlineImage();
  } else {
    token->type = PdfToken::Type::kKeyword;
    token->text = text;
  }
}

// Where the dictionary tells how long the data is and an "EI" follows it, the data ends there, so
// that its bytes may hold " EI ". Otherwise it ends at an "EI" with white space on both sides.
std::string_view CPdfLexer::ReadInlineImage() {
  const size_t start = std::min(position_ + 1, input_.size());
  const auto length =
      Pdf_InlineImageDataLength(inline_entries_, input_.substr(start), options_.named_color_spaces);
  if (length && EndInlineImage(start + *length)) return input_.substr(start, *length);
  for (size_t end = start; (end = input_.find("EI", end)) != input_.npos; ++end) {
    position_ = end + 2;
    if (Pdf_IsWhiteSpace(input_[end - 1]) && (AtEnd() || Pdf_IsWhiteSpace(input_[position_]))) {
      return input_.substr(start, end - start);
    }
  }
  position_ = input_.size();
  return input_.substr(start);
}

// Moves past the "EI" that follows `data_end` after white space, if one does.
bool CPdfLexer::EndInlineImage(size_t data_end) {
  size_t end = data_end;
  while (end < input_.size() && Pdf_IsWhiteSpace(input_[end])) ++end;
  if (input_.substr(end, 2) != "EI") return false;
  if (end + 2 < input_.size() &&
      kClasses[static_cast<uint8_t>(input_[end + 2])] == CharClass::kRegular) {
    return false;
  }
  position_ = end + 2;
  return true;
}
