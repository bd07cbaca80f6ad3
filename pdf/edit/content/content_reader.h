#pragma once

#include "pdf/objects/content/operators.h"
#include "pdf/objects/model/matrix.h"
#include "pdf/objects/parser/lexer.h"

// Reads a content stream operator by operator, going on behind syntax errors.
class CContentReader {
 public:
  explicit CContentReader(ByteSpan content) : lexer_(content, {.inline_images = true}) {}

  // kNone at the end. A word that is no operator is passed over and leaves the operands alone.
  PdfOperatorCode Next();

  std::span<const CPdfObject> Operands() const { return operands_; }
  // Counted from the last, which is 0; the missing value when there are too few.
  const CPdfObject& Operand(size_t from_end = 0) const {
    return from_end < operands_.size() ? operands_[operands_.size() - 1 - from_end]
                                       : Pdf_MissingValue();
  }
  // The last operands; false unless they are all numbers.
  bool GetNumbers(std::span<double> numbers) const;
  std::optional<CPdfMatrix> GetMatrix() const;

 private:
  CPdfLexer lexer_;
  PdfToken token_;
  std::vector<CPdfObject> operands_;
};
