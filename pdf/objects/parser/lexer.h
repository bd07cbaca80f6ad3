#pragma once

#include "pdf/objects/model/object.h"
#include "pdf/objects/parser/scanner.h"

class CPdfDocument;
class CPdfSecurityHandler;

// Builds values from tokens.
//   lexer.SetSource(content);
//   while (Err_Succeeded(Pdf_NextObject(lexer, true))) { switch (lexer.Type()) ... }
class CPdfLexer {
 public:
  static constexpr size_t kMaxNesting = 256;

  // The source must outlive the reading. Arrays and dictionaries that are still open go on in the
  // new source, unless ClearPending is called.
  void SetSource(ByteSpan data) { scanner_.SetSource(data); }
  // A negative start is the stream's position, a negative length all the rest.
  void SetSource(CStream* stream, int64_t start, int64_t length = -1) {
    scanner_.SetSource(stream, start, length);
  }
  void ClearPending();
  CPdfScanner& Scanner() { return scanner_; }

  // With a document "N G R" becomes a reference, or null; without, an unresolved reference.
  void SetDocument(CPdfDocument* document) { document_ = document; }
  void SetDecryptor(const CPdfSecurityHandler* handler) { decryptor_ = handler; }
  // For content streams: "ID" starts a token of kind kInlineImage that runs through "EI".
  void SetInlineImageMode(bool enabled) { inline_images_ = enabled; }

  // Reads one token, or one whole array or dictionary. kErrObjEndOfData when there is no more;
  // with `close_at_end`, what is still open is first closed and delivered. After kErrObjStructure
  // reading can go on behind the fault.
  ErrCode NextObject(bool close_at_end);

  PdfTokenType Type() const { return type_; }
  bool IsKeyword(std::string_view word) const {
    return type_ == PdfTokenType::kKeyword && Text() == word;
  }
  // Of a string, keyword, name or inline image; valid until the next read.
  std::string_view Text() const { return text_; }
  int64_t Integer() const { return scanner_.Integer(); }
  // Of an integer or a real.
  double Number() const { return scanner_.Number(); }
  // The token as a value; a kValue can be taken once. Empty for tokens that are no values.
  CPdfObject TokenToObject();
  // The offset behind the token.
  int64_t Position() const { return scanner_.Position(); }

  CPdfObject MakeReference(int64_t number) const;

 private:
  struct Frame {
    size_t start;  // in `pending_`
    bool is_array;
  };

  ErrCode ProcessToken();
  ErrCode ProcessKeyword();
  ErrCode OpenFrame(bool is_array);
  ErrCode CloseFrame();
  ErrCode CloseAllFrames();
  void ResolveReference();
  void Deliver(CPdfObject value);

  CPdfScanner scanner_;
  PdfTokenType type_ = PdfTokenType::kNone;
  std::string_view text_;
  CPdfObject finished_;
  std::vector<CPdfObject> pending_;  // the elements of all open frames
  std::vector<Frame> frames_;
  Bytes decrypted_;
  CPdfDocument* document_ = nullptr;
  const CPdfSecurityHandler* decryptor_ = nullptr;
  bool inline_images_ = false;
};

inline ErrCode Pdf_NextObject(CPdfLexer& lexer, bool close_at_end) {
  return lexer.NextObject(close_at_end);
}
