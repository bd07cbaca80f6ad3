#include "pdf/objects/streams/predictor_stage.h"

#include <algorithm>
#include <bit>

#include "base/checked_math.h"

namespace {

constexpr uint32_t kTiffPredictor = 2;
constexpr uint32_t kFirstPngPredictor = 10;
constexpr uint32_t kLastPngPredictor = 15;
constexpr uint32_t kMaxColors = 256;

bool IsPng(const PdfPredictorParams& params) {
  return params.predictor >= kFirstPngPredictor && params.predictor <= kLastPngPredictor;
}

}  // namespace

bool CPredictorStage::Takes(const PdfPredictorParams& params) {
  if (!IsPng(params) && params.predictor != kTiffPredictor) return false;
  const auto row_bits =
      CheckedMul<int32_t>(params.columns, params.colors, params.bits_per_component);
  return row_bits.value_or(0) != 0 && params.colors <= kMaxColors &&
         params.bits_per_component <= 16 && std::has_single_bit(params.bits_per_component);
}

CPredictorStage::CPredictorStage(const PdfPredictorParams& params, MoreInput more)
    : params_(params), more_(std::move(more)) {
  const size_t row = DivideRoundingUp<size_t>(
      size_t{params.columns} * params.colors * params.bits_per_component, 8);
  row_size_ = IsPng(params) ? row + 1 : row;
  // A PNG row is undone below a row of type 0 that holds the row above, zeros at first.
  if (IsPng(params)) {
    above_size_ = row;
    coded_.assign(row + 1, 0);
  }
}

void CPredictorStage::Gather() {
  const size_t rows = std::max<size_t>(1, kBatchBytes / row_size_);
  const size_t wanted = above_size_ + (above_size_ ? 1 : 0) + rows * row_size_;
  while (coded_.size() < wanted) {
    if (input_.empty() && more_) {
      input_ = more_();
      if (input_.empty()) more_ = nullptr;
    }
    if (input_.empty()) return;
    const size_t count = std::min(input_.size(), wanted - coded_.size());
    coded_.insert(coded_.end(), input_.begin(), input_.begin() + static_cast<ptrdiff_t>(count));
    input_ = input_.subspan(count);
  }
}

ByteSpan CPredictorStage::Next() {
  const size_t start = above_size_ ? above_size_ + 1 : 0;
  Gather();
  piece_.clear();
  if (coded_.size() == start) return piece_;
  Bytes decoded;
  const ErrCode code = Pdf_DecodePredictor(coded_, params_, &decoded);
  if (Err_Failed(code)) return piece_;
  damaged_ |= code != kOk;
  piece_.assign(decoded.begin() + static_cast<ptrdiff_t>(above_size_), decoded.end());
  if (above_size_) {
    // The last whole row is the one above the next batch.
    const ByteSpan last = ByteSpan(piece_).last(std::min(piece_.size(), above_size_));
    coded_.assign(1, 0);
    coded_.insert(coded_.end(), last.begin(), last.end());
    coded_.resize(above_size_ + 1, 0);
  } else {
    coded_.clear();
  }
  return piece_;
}
