#include "pdf/edit/content/content_reader.h"

#include "pdf/edit/content/resource_walk.h"
#include "pdf/objects/color/color_cache.h"
#include "pdf/objects/errors.h"

namespace {

// No operator takes nearly as many.
constexpr size_t kMaxOperands = 1024;

}  // namespace

PdfNamedSpaceComponents Edt_CountNamedSpaces(const CPdfDictionary* resources,
                                             CPdfColorCache& colors) {
  return [resources, &colors](std::string_view name) -> std::optional<size_t> {
    const CPdfColorSpace* space = nullptr;
    const CPdfObject& found = Edt_FindResource(resources, "ColorSpace", name);
    if (found.IsNull() || Err_Failed(colors.LoadColorSpace(found, &space)) || !space)
      return std::nullopt;
    return space->ComponentCount();
  };
}

PdfOperatorCode CContentReader::Next() {
  operands_.clear();
  for (;;) {
    const ErrCode code = lexer_.NextObject(&token_);
    if (code == kErrPdfEndOfData) return PdfOperatorCode::kNone;
    if (Err_Failed(code)) continue;
    if (token_.type == PdfToken::Type::kValue) {
      if (operands_.size() == kMaxOperands) {
        operands_.erase(operands_.begin(), operands_.begin() + kMaxOperands / 2);
      }
      operands_.push_back(std::move(token_.value));
    } else if (token_.type == PdfToken::Type::kInlineImage) {
      operands_.clear();
    } else if (const auto op = Pdf_LookupOperator(token_.text); op != PdfOperatorCode::kNone) {
      return op;
    }
  }
}

bool CContentReader::GetNumbers(std::span<double> numbers) const {
  for (size_t i = 0; i < numbers.size(); ++i) {
    const auto number = Operand(numbers.size() - 1 - i).AsNumber();
    if (!number) return false;
    numbers[i] = *number;
  }
  return true;
}

std::optional<CPdfMatrix> CContentReader::GetMatrix() const {
  double n[6];
  if (!GetNumbers(n)) return std::nullopt;
  return CPdfMatrix{n[0], n[1], n[2], n[3], n[4], n[5]};
}
