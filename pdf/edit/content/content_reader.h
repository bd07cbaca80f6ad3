#pragma once

#include <span>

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

// Does the operators that place a line of text or show text on it, which every reader of text does
// alike: `move_to` takes the offset of the next line, `show` the strings and spacings shown. False
// for another operator; those that show on the next line are the reader's own.
template <class MoveTo, class Show>
bool Edt_PlaceOrShowText(const CContentReader& reader, PdfOperatorCode op, double* leading,
                         CPdfMatrix* text, CPdfMatrix* line, MoveTo&& move_to, Show&& show) {
  switch (op) {
    case PdfOperatorCode::kMoveText:
    case PdfOperatorCode::kMoveTextSetLeading:
      if (double offset[2]; reader.GetNumbers(offset)) {
        if (op == PdfOperatorCode::kMoveTextSetLeading) *leading = -offset[1];
        move_to(offset[0], offset[1]);
      }
      return true;
    case PdfOperatorCode::kSetTextMatrix:
      if (const auto matrix = reader.GetMatrix()) *text = *line = *matrix;
      return true;
    case PdfOperatorCode::kNextLine:
      move_to(0, -*leading);
      return true;
    case PdfOperatorCode::kShowText:
      if (reader.Operand().AsString()) show(reader.Operands().last(1));
      return true;
    case PdfOperatorCode::kShowSpacedText:
      if (const CPdfArray* elements = reader.Operand().AsArray()) show(*elements);
      return true;
    default:
      return false;
  }
}
