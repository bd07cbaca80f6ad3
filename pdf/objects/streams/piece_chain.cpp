#include "pdf/objects/streams/piece_chain.h"

#include <algorithm>

#include "base/checked_math.h"
#include "base/filters/ascii_stage.h"
#include "base/filters/flate_stage.h"
#include "base/filters/lzw_stage.h"
#include "base/filters/run_length_stage.h"
#include "pdf/objects/streams/pdf_stream.h"
#include "pdf/objects/streams/predictor_stage.h"

namespace {

constexpr uint32_t kNoPredictor = 1;

uint32_t GetCount(const CPdfDictionary& params, std::string_view key, uint32_t absent) {
  return ClampCast<uint32_t>(params.Get(key).AsInteger().value_or(absent));
}

PdfPredictorParams PredictorOf(const CPdfDictionary& params) {
  return {GetCount(params, "Predictor", kNoPredictor), GetCount(params, "Colors", 1),
          GetCount(params, "BitsPerComponent", 8), GetCount(params, "Columns", 1)};
}

// A predictor that the whole decoder neither undoes nor refuses leaves the data as it is.
bool IsCopied(const PdfPredictorParams& predictor) {
  return predictor.predictor != 2 && (predictor.predictor < 10 || predictor.predictor > 15);
}

bool TakesFilter(const PdfFilterRecord& filter) {
  switch (filter.kind) {
    case PdfFilterKind::kAsciiHex:
    case PdfFilterKind::kAscii85:
    case PdfFilterKind::kRunLength:
      return true;
    case PdfFilterKind::kFlate:
    case PdfFilterKind::kLzw: {
      const PdfPredictorParams predictor = PredictorOf(filter.params);
      return IsCopied(predictor) || CPredictorStage::Takes(predictor);
    }
    case PdfFilterKind::kCrypt:
      return filter.params.Get("Name").AsName().value_or("Identity") == "Identity";
    default:
      return false;
  }
}

}  // namespace

bool CPieceChain::Takes(std::span<const PdfFilterRecord> front) {
  return std::ranges::all_of(front, TakesFilter);
}

CPieceChain::CPieceChain(const CPdfStream& stream, std::span<const PdfFilterRecord> front)
    : reader_(stream.OpenEncoded()) {
  more_ = [reader = reader_.get()] { return reader->Next(); };
  AddStages(front);
}

CPieceChain::CPieceChain(ByteSpan data, std::span<const PdfFilterRecord> front) {
  more_ = [data, is_given = false]() mutable {
    const ByteSpan piece = is_given ? ByteSpan() : data;
    is_given = true;
    return piece;
  };
  AddStages(front);
}

void CPieceChain::AddStages(std::span<const PdfFilterRecord> front) {
  for (const PdfFilterRecord& filter : front) {
    last_stages_ = stages_.size();
    AddStage(filter);
  }
}

void CPieceChain::AddStage(const PdfFilterRecord& filter) {
  const auto push = [this](std::unique_ptr<CPieceStage> stage) {
    more_ = [below = stage.get()] { return below->Next(); };
    stages_.push_back(std::move(stage));
  };
  switch (filter.kind) {
    case PdfFilterKind::kAsciiHex:
    case PdfFilterKind::kAscii85:
      return push(std::make_unique<CAsciiStage>(filter.kind == PdfFilterKind::kAscii85, more_));
    case PdfFilterKind::kRunLength:
      return push(std::make_unique<CRunLengthStage>(more_));
    case PdfFilterKind::kFlate:
    case PdfFilterKind::kLzw: {
      if (filter.kind == PdfFilterKind::kFlate) {
        push(std::make_unique<CFlateStage>(more_));
      } else {
        push(std::make_unique<CLzwStage>(GetCount(filter.params, "EarlyChange", 1) != 0, more_));
      }
      const PdfPredictorParams predictor = PredictorOf(filter.params);
      if (!IsCopied(predictor)) push(std::make_unique<CPredictorStage>(predictor, more_));
      return;
    }
    default:
      return;  // an Identity Crypt filter leaves the data as it is
  }
}

bool CPieceChain::IsDamaged() {
  bool is_damaged = false;
  for (auto stage = stages_.rbegin(); stage != stages_.rend(); ++stage) {
    while (!(*stage)->Next().empty()) {
    }
    is_damaged = is_damaged || (*stage)->IsDamaged();
  }
  return is_damaged || (reader_ && Err_Failed(reader_->Failure()));
}

bool CPieceChain::IsLastDamaged() {
  IsDamaged();
  return std::any_of(stages_.begin() + static_cast<ptrdiff_t>(last_stages_), stages_.end(),
                     [](const std::unique_ptr<CPieceStage>& stage) { return stage->IsDamaged(); });
}
