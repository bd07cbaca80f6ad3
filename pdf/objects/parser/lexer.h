#pragma once

#include "pdf/objects/model/array.h"
#include "pdf/objects/model/object.h"
#include "pdf/objects/parser/inline_image.h"
#include "pdf/objects/streams/cipher.h"

class CPdfDocument;

struct PdfToken {
  enum class Type { kValue, kKeyword, kInlineImage };

  Type type = Type::kValue;
  CPdfObject value;
  // A keyword, a stray closing delimiter or inline-image data; it points into the input.
  std::string_view text;

  bool IsKeyword(std::string_view keyword) const {
    return type == Type::kKeyword && text == keyword;
  }
  std::optional<int64_t> AsInteger() const { return value.AsInteger(); }
};

bool Pdf_IsWhiteSpace(uint8_t c);
bool Pdf_IsDelimiter(uint8_t c);

// Turns bytes into keywords and complete values.
class CPdfLexer {
 public:
  struct Options {
    // Resolves "N G R"; without it references stay unresolved.
    const CPdfDocument* document = nullptr;
    PdfObjectCipher string_cipher;
    // In a content stream "ID" starts inline-image data.
    bool inline_images = false;
    // Counts the components of a colour space that an inline image names from the resources, so
    // that its unfiltered data is taken at its length.
    PdfNamedSpaceComponents named_color_spaces;
  };

  explicit CPdfLexer(ByteSpan input) : input_(AsText(input)) {}
  CPdfLexer(ByteSpan input, const Options& options) : input_(AsText(input)), options_(options) {}

  // kErrPdfEndOfData when nothing is left; the end completes open arrays and dictionaries. Reading
  // may go on after any other failure.
  ErrCode NextObject(PdfToken* token);
  // Empty, with the token taken, when the next one is no integer.
  std::optional<int64_t> NextInteger();
  // Turns the integer just read into a reference when "G R" follows it.
  void CompleteReference(CPdfObject* value);

  size_t Position() const { return position_; }
  // Whether the last token may have been cut by the end of the input.
  bool AtEnd() const { return position_ >= input_.size(); }

 private:
  int Peek(size_t ahead = 0) const {
    return position_ + ahead < input_.size() ? static_cast<uint8_t>(input_[position_ + ahead]) : -1;
  }
  void SkipWhiteSpace();
  void SkipRegular();

  ErrCode Read(PdfToken* token, int depth);
  ErrCode ReadElements(CPdfArray* elements, int depth);
  ErrCode ReadContainer(bool is_dictionary, CPdfObject* value, int depth);
  ErrCode MakeString(std::string bytes, CPdfObject* value) const;
  CPdfObject MakeReference(int64_t number) const;
  CPdfObject ReadNumber();
  CPdfObject ReadName();
  std::string ReadLiteralString();
  void ReadEscape(std::string* bytes);
  std::string ReadHexString();
  void ReadKeyword(PdfToken* token);
  std::string_view ReadInlineImage();
  bool EndInlineImage(size_t data_end);

  std::string_view input_;
  Options options_;
  size_t position_ = 0;
  // The values since "BI", which tell how long the data after "ID" is.
  bool in_inline_dictionary_ = false;
  CPdfArray inline_entries_;
};
