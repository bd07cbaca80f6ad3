#include "pdf/edit/images/sample_rows.h"

#include <algorithm>

#include "base/checked_math.h"
#include "base/filters/damage.h"
#include "base/filters/filter.h"
#include "base/filters/flate_stage.h"

namespace {

constexpr uint32_t kNoPredictor = 1;
constexpr uint32_t kTiffPredictor = 2;
constexpr uint32_t kFirstPngPredictor = 10;
constexpr uint32_t kLastPngPredictor = 15;

uint32_t GetCount(const CPdfDictionary& params, std::string_view key, uint32_t absent) {
  return ClampCast<uint32_t>(params.Get(key).AsInteger().value_or(absent));
}

}  // namespace

bool CSampleRows::Takes(PdfFilterKind kind) {
  return kind == PdfFilterKind::kFlate || kind == PdfFilterKind::kLzw ||
         kind == PdfFilterKind::kRunLength || kind == PdfFilterKind::kCcittFax;
}

ErrCode CSampleRows::Start(const PdfFilterRecord& filter, ByteSpan coded, size_t row_size,
                           MoreInput more) {
  const CPdfDictionary& params = filter.params;
  row_size_ = row_size;
  if (filter.kind == PdfFilterKind::kCcittFax) {
    FaxParams fax;
    RETURN_IF_FAILED(Pdf_ReadFaxParams(params, &fax));
    fax_.emplace(fax, coded, std::move(more));
    row_.assign(row_size, fax.black_is_1 ? 0x00 : 0xFF);
    return kOk;
  }
  PdfPredictorParams predictor = {GetCount(params, "Predictor", 1), GetCount(params, "Colors", 1),
                                  GetCount(params, "BitsPerComponent", 8),
                                  GetCount(params, "Columns", 1)};
  // The LZW reader tells its variant by the first bytes.
  if (coded.empty() && more && filter.kind != PdfFilterKind::kFlate) coded = more();
  if (filter.kind == PdfFilterKind::kLzw) {
    lzw_.emplace(coded, GetCount(params, "EarlyChange", 1) != 0, std::move(more));
  } else if (filter.kind == PdfFilterKind::kRunLength) {
    run_length_.emplace(coded, std::move(more));
    predictor.predictor = kNoPredictor;  // RunLength has none
  } else {
    if (stream_.InflateInit() != ZResult::kOk) return kErrFltOutOfMemory;
    stream_.SetInput(coded);
    more_ = std::move(more);
  }
  predictor_ = predictor;
  // Any other predictor leaves the data as it is.
  const bool is_known =
      predictor.predictor == kTiffPredictor ||
      (predictor.predictor >= kFirstPngPredictor && predictor.predictor <= kLastPngPredictor);
  if (!is_known) predictor_.predictor = kNoPredictor;
  const uint64_t predicted_bits =
      uint64_t{predictor.columns} * predictor.colors * predictor.bits_per_component;
  if (predictor_.predictor != kNoPredictor && (predicted_bits + 7) / 8 != row_size)
    return kErrFltInvalidArgument;
  row_size_ = row_size;
  row_.assign(row_size, 0);
  // A PNG row is undone below a row of type 0 that holds the row above.
  if (predictor_.predictor >= kFirstPngPredictor) coded_.assign(1 + row_size, 0);
  return kOk;
}

void CSampleRows::StartPlain(ByteSpan coded, size_t row_size, MoreInput more) {
  is_plain_ = true;
  piece_ = coded;
  more_ = std::move(more);
  predictor_.predictor = kNoPredictor;
  row_size_ = row_size;
  row_.assign(row_size, 0);
}

size_t CSampleRows::Decode(MutableByteSpan out) {
  const size_t got = is_plain_     ? Copy(out)
                     : lzw_        ? lzw_->Read(out)
                     : run_length_ ? run_length_->Read(out)
                                   : Inflate(out);
  produced_ += got;
  return got;
}

size_t CSampleRows::Inflate(MutableByteSpan out) {
  return Flt_InflateFromPieces(stream_, out, &more_, &result_);
}

size_t CSampleRows::Copy(MutableByteSpan out) {
  size_t got = 0;
  while (got < out.size()) {
    if (piece_.empty()) {
      if (!more_) break;
      piece_ = more_();
      // The pieces have ended.
      if (piece_.empty()) {
        more_ = nullptr;
        break;
      }
    }
    const size_t part = std::min(piece_.size(), out.size() - got);
    std::copy_n(piece_.begin(), part, out.begin() + static_cast<ptrdiff_t>(got));
    piece_ = piece_.subspan(part);
    got += part;
  }
  return got;
}

ByteSpan CSampleRows::NextFaxRow() {
  is_done_ = is_done_ || !fax_->DecodeRow(row_);
  if (is_done_) return {};
  produced_ += row_.size();
  return row_;
}

ByteSpan CSampleRows::Next() {
  if (fax_) return NextFaxRow();
  if (is_done_) return {};
  if (predictor_.predictor == kNoPredictor) {
    const size_t got = Decode(row_);
    is_done_ = got < row_size_;
    return ByteSpan(row_).first(got);
  }
  const bool is_png = predictor_.predictor >= kFirstPngPredictor;
  const size_t start = coded_.size();
  coded_.resize(start + row_size_ + (is_png ? 1 : 0));
  const size_t got = Decode(MutableByteSpan(coded_).subspan(start));
  is_done_ = start + got < coded_.size();
  coded_.resize(start + got);
  Bytes decoded;
  const ErrCode undone = Pdf_DecodePredictor(coded_, predictor_, &decoded);
  if (Err_Failed(undone)) decoded.clear();
  predictor_damaged_ |= undone != kOk && Err_Succeeded(undone);
  // Below the row above, of type 0, for a PNG predictor.
  const size_t above = is_png ? std::min(decoded.size(), row_size_) : 0;
  const size_t part = std::min(decoded.size() - above, row_size_);
  if (part < row_size_) is_done_ = true;
  std::copy_n(decoded.begin() + static_cast<ptrdiff_t>(above), part, row_.begin());
  coded_.resize(is_png ? 1 + row_size_ : 0);
  if (is_png) std::ranges::copy(row_, coded_.begin() + 1);
  return ByteSpan(row_).first(part);
}

ErrCode CSampleRows::Failure() const {
  if (produced_ != 0 || lzw_ || fax_ || is_plain_) return kOk;
  if (run_length_) return run_length_->WasCut() ? kErrDataDamaged : kOk;
  return result_ == ZResult::kMemoryError ? kErrFltOutOfMemory : kErrDataDamaged;
}
