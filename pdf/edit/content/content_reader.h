#pragma once

#include "pdf/objects/content/operators.h"
#include "pdf/objects/model/matrix.h"
#include "pdf/objects/parser/lexer.h"

class CPdfColorCache;

// Counts the components of the colour spaces that `resources` (which may be null) name, as
// `colors` reads them; both must outlive the answer.
PdfNamedSpaceComponents Edt_CountNamedSpaces(const CPdfDictionary* resources,
                                             CPdfColorCache& colors);

// Reads a content stream operator by operator, going on behind syntax errors.
class CContentReader {
 public:
  explicit CContentReader(ByteSpan content) : lexer_(content, {.inline_images = true}) {}
  // An inline image may name a colour space of the resources, which tells how long its data is.
  CContentReader(ByteSpan content, const CPdfDictionary* resources, CPdfColorCache& colors)
      : lexer_(content, {.inline_images = true,
                         .named_color_spaces = Edt_CountNamedSpaces(resources, colors)}) {}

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
