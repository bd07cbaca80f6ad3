#include "pdf/objects/functions/function.h"

#include <algorithm>
#include <cmath>

#include "base/bit_io.h"
#include "base/checked_math.h"
#include "pdf/objects/color/color_cache.h"
#include "pdf/objects/functions/calc_program.h"
#include "pdf/objects/model/indirect_object.h"
#include "pdf/objects/streams/pdf_stream.h"

namespace {

enum class FunctionType : int64_t {
  kSampled = 0,
  kExponential = 2,
  kStitching = 3,
  kCalculator = 4
};

ErrCode GetRequiredNumbers(const CPdfDictionary& dictionary, std::string_view key, size_t least,
                           std::vector<double>* numbers) {
  return dictionary.Has(key) ? Pdf_GetNumbers(dictionary, key, least, numbers)
                             : kErrPdfRequiredMissing;
}

class CPdfSampledFunction final : public CPdfFunction {
  ErrCode Init(const CPdfDictionary& dictionary, const Bytes* data, CPdfColorCache*) override {
    if (!data || range_.empty() || !dictionary.Has("BitsPerSample")) return kErrPdfRequiredMissing;
    RETURN_IF_FAILED(GetRequiredNumbers(dictionary, "Size", InputCount(), &sizes_));
    bits_ = ClampCast<unsigned>(dictionary.Get("BitsPerSample").AsInteger().value_or(0));
    if (sizes_.size() != InputCount() || std::ranges::count(kSampleWidths, bits_) == 0)
      return kErrPdfBadValue;

    std::optional<uint64_t> stride = output_count_ * bits_;
    for (double& size : sizes_) {
      size = std::floor(size);
      strides_.push_back(*stride);
      stride = CheckedMul<uint64_t>(*stride, ClampCast<uint64_t>(size));
      if (size < 1 || !stride) return kErrPdfBadValue;
      encode_.insert(encode_.end(), {0, size - 1});
    }
    decode_ = range_;
    RETURN_IF_FAILED(Pdf_GetNumbers(dictionary, "Encode", domain_.size(), &encode_));
    RETURN_IF_FAILED(Pdf_GetNumbers(dictionary, "Decode", range_.size(), &decode_));
    if (DivideRoundingUp(*stride, 8) > data->size()) return kErrPdfShortStream;
    samples_ = *data;
    return kOk;
  }

  // Interpolates along each axis on its own, from the lower corner of the cell.
  void Compute(const double* inputs, double* outputs) const override {
    double weights[kMaxValues];
    uint64_t corner = 0;
    for (size_t i = 0; i < InputCount(); ++i) {
      const double place = Pdf_Clip(Pdf_Interpolate(inputs[i], domain_[2 * i], domain_[2 * i + 1],
                                                    encode_[2 * i], encode_[2 * i + 1]),
                                    0, sizes_[i] - 1);
      const double lower = std::max(std::ceil(place) - 1, 0.0);
      weights[i] = place - lower;
      corner += static_cast<uint64_t>(lower) * strides_[i];
    }
    for (size_t j = 0; j < output_count_; ++j, corner += bits_) {
      const double base = FetchSample(corner);
      double value = base;
      for (size_t i = 0; i < InputCount(); ++i)
        value += (FetchSample(corner + strides_[i]) - base) * weights[i];
      outputs[j] =
          Pdf_Interpolate(value, 0, std::exp2(bits_) - 1, decode_[2 * j], decode_[2 * j + 1]);
    }
  }

  double FetchSample(uint64_t bit) const {
    CBitReader reader(samples_);
    reader.SeekToBit(bit);
    return reader.Read(bits_);
  }

  static constexpr unsigned kSampleWidths[] = {1, 2, 4, 8, 12, 16, 24, 32};

  std::vector<double> sizes_, encode_, decode_;
  std::vector<uint64_t> strides_;  // in bits
  unsigned bits_ = 0;
  Bytes samples_;
};

class CPdfExponentialFunction final : public CPdfFunction {
  ErrCode Init(const CPdfDictionary& dictionary, const Bytes*, CPdfColorCache*) override {
    if (InputCount() != 1) return kErrPdfBadValue;
    const std::optional<double> exponent = dictionary.Get("N").AsNumber();
    if (!exponent) return kErrPdfRequiredMissing;
    exponent_ = *exponent;
    RETURN_IF_FAILED(Pdf_GetNumbers(dictionary, "C0", 1, &c0_));
    RETURN_IF_FAILED(Pdf_GetNumbers(dictionary, "C1", 1, &c1_));
    if (range_.empty()) output_count_ = std::max({c0_.size(), c1_.size(), size_t{1}});
    if (c0_.empty()) c0_.assign(output_count_, 0);
    if (c1_.empty()) c1_.assign(output_count_, 1);
    return c0_.size() == output_count_ && c1_.size() == output_count_ ? kOk : kErrPdfBadValue;
  }

  void Compute(const double* inputs, double* outputs) const override {
    const double power = std::pow(inputs[0], exponent_);
    for (size_t j = 0; j < output_count_; ++j) outputs[j] = c0_[j] + power * (c1_[j] - c0_[j]);
  }

  double exponent_ = 1;
  std::vector<double> c0_, c1_;
};

class CPdfStitchingFunction final : public CPdfFunction {
  ErrCode Init(const CPdfDictionary& dictionary, const Bytes*, CPdfColorCache* cache) override {
    CPdfArray* definitions = nullptr;
    RETURN_IF_FAILED(Pdf_ResolveAs(dictionary.Get("Functions"), &definitions));
    if (InputCount() != 1 || definitions->empty()) return kErrPdfBadValue;
    for (const CPdfObject& definition : *definitions) {
      const CPdfFunction*& part = parts_.emplace_back();
      RETURN_IF_FAILED(cache->FindOrCreateFunction(definition, &part));
      if (output_count_ == 0) output_count_ = part->OutputCount();
      if (part->InputCount() != 1 || part->OutputCount() != output_count_) return kErrPdfWrongKind;
    }
    RETURN_IF_FAILED(GetRequiredNumbers(dictionary, "Bounds", parts_.size() - 1, &bounds_));
    bounds_.resize(parts_.size() - 1);
    bounds_.insert(bounds_.begin(), domain_[0]);
    bounds_.push_back(domain_[1]);
    if (std::ranges::adjacent_find(bounds_, std::greater_equal()) != bounds_.end())
      return kErrPdfBadValue;
    return GetRequiredNumbers(dictionary, "Encode", 2 * parts_.size(), &encode_);
  }

  void Compute(const double* inputs, double* outputs) const override {
    const size_t i =
        std::upper_bound(bounds_.begin() + 1, bounds_.end() - 1, inputs[0]) - bounds_.begin() - 1;
    const double t =
        Pdf_Interpolate(inputs[0], bounds_[i], bounds_[i + 1], encode_[2 * i], encode_[2 * i + 1]);
    parts_[i]->Evaluate({&t, 1}, {outputs, output_count_});
  }

  std::vector<const CPdfFunction*> parts_;
  std::vector<double> bounds_, encode_;
};

class CPdfCalcFunction final : public CPdfFunction {
  ErrCode Init(const CPdfDictionary&, const Bytes* data, CPdfColorCache*) override {
    return data && !range_.empty() ? program_.Parse(*data) : kErrPdfRequiredMissing;
  }

  void Compute(const double* inputs, double* outputs) const override {
    if (program_.Run({inputs, InputCount()}, {outputs, output_count_})) return;
    for (size_t j = 0; j < output_count_; ++j) outputs[j] = range_[2 * j];
  }

  CPdfCalcProgram program_;
};

std::unique_ptr<CPdfFunction> MakeFunction(FunctionType type) {
  switch (type) {
    case FunctionType::kSampled:
      return std::make_unique<CPdfSampledFunction>();
    case FunctionType::kExponential:
      return std::make_unique<CPdfExponentialFunction>();
    case FunctionType::kStitching:
      return std::make_unique<CPdfStitchingFunction>();
    case FunctionType::kCalculator:
      return std::make_unique<CPdfCalcFunction>();
  }
  return nullptr;
}

}  // namespace

ErrCode CPdfFunction::Create(const CPdfObject& definition, CPdfColorCache* cache,
                             std::unique_ptr<CPdfFunction>* function) {
  const CPdfDictionary* dictionary = definition.AsDictionary();
  if (!dictionary) return kErrPdfInvalidArgument;
  const std::optional<int64_t> type = dictionary->Get("FunctionType").AsInteger();
  if (!type) return dictionary->Has("FunctionType") ? kErrPdfWrongKind : kErrPdfRequiredMissing;
  std::unique_ptr<CPdfFunction> made = MakeFunction(FunctionType{*type});
  if (!made) return kErrPdfBadValue;

  RETURN_IF_FAILED(GetRequiredNumbers(*dictionary, "Domain", 2, &made->domain_));
  RETURN_IF_FAILED(Pdf_GetNumbers(*dictionary, "Range", 2, &made->range_));
  if (made->domain_.size() % 2 != 0 || made->range_.size() % 2 != 0) return kErrPdfBadValue;
  made->output_count_ = made->range_.size() / 2;

  Bytes data;
  const CPdfStream* stream = definition.AsObject() ? definition.AsObject()->Stream() : nullptr;
  if (stream) RETURN_IF_FAILED(stream->ReadAll(&data));
  RETURN_IF_FAILED(made->Init(*dictionary, stream ? &data : nullptr, cache));
  if (made->InputCount() > kMaxValues || made->OutputCount() > kMaxValues) return kErrPdfBadValue;
  *function = std::move(made);
  return kOk;
}

void CPdfFunction::Evaluate(std::span<const double> inputs, std::span<double> outputs) const {
  double clipped[kMaxValues];
  double results[kMaxValues];
  for (size_t i = 0; i < InputCount(); ++i) {
    clipped[i] = Pdf_Clip(i < inputs.size() ? inputs[i] : 0, domain_[2 * i], domain_[2 * i + 1]);
  }
  Compute(clipped, results);
  for (size_t j = 0; j < std::min(output_count_, outputs.size()); ++j) {
    outputs[j] =
        range_.empty() ? results[j] : Pdf_Clip(results[j], range_[2 * j], range_[2 * j + 1]);
  }
}

ErrCode Pdf_GetNumbers(const CPdfDictionary& dictionary, std::string_view key, size_t least,
                       std::vector<double>* numbers) {
  if (!dictionary.Has(key)) return kOk;
  CPdfArray* array = nullptr;
  RETURN_IF_FAILED(Pdf_ResolveAs(dictionary.Get(key), &array));
  std::optional<std::vector<double>> values = array->GetNumbers();
  if (!values || values->size() < least) return kErrPdfBadValue;
  *numbers = std::move(*values);
  return kOk;
}

void CPdfTransferSet::Apply(std::span<double, 3> rgb) const {
  for (size_t i = 0; functions[0] && i < rgb.size(); ++i) {
    functions[functions[1] && functions[2] ? i : 0]->Evaluate(rgb.subspan(i, 1), rgb.subspan(i, 1));
  }
}
