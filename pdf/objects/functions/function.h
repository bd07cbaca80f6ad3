#pragma once

#include "pdf/objects/model/dictionary.h"

class CPdfColorCache;

// A PDF function. It never changes once it is loaded.
class CPdfFunction {
 public:
  static constexpr size_t kMaxValues = 32;

  // The cache supplies subfunctions, and must outlive the function.
  static ErrCode Create(const CPdfObject& definition, CPdfColorCache* cache,
                        std::unique_ptr<CPdfFunction>* function);
  virtual ~CPdfFunction() = default;

  size_t InputCount() const { return domain_.size() / 2; }
  size_t OutputCount() const { return output_count_; }

  // Inputs are clipped to Domain and outputs to Range.
  void Evaluate(std::span<const double> inputs, std::span<double> outputs) const;

 protected:
  // `data` is the decoded stream, or null.
  virtual ErrCode Init(const CPdfDictionary& dictionary, const Bytes* data,
                       CPdfColorCache* cache) = 0;
  virtual void Compute(const double* inputs, double* outputs) const = 0;

  std::vector<double> domain_;
  std::vector<double> range_;
  size_t output_count_ = 0;
};

// Leaves `numbers` alone when the entry is absent. It must hold at least `least` numbers.
ErrCode Pdf_GetNumbers(const CPdfDictionary& dictionary, std::string_view key, size_t least,
                       std::vector<double>* numbers);

// The lower bound for NaN, and for bounds in the wrong order.
inline double Pdf_Clip(double value, double low, double high) {
  return value > low && high > low ? (value < high ? value : high) : low;
}

// Maps x from [x0, x1] to [y0, y1].
inline double Pdf_Interpolate(double x, double x0, double x1, double y0, double y1) {
  return x1 == x0 ? y0 : y0 + (x - x0) * (y1 - y0) / (x1 - x0);
}

// Transfer functions for red, green and blue; the first alone serves all three.
struct CPdfTransferSet {
  const CPdfFunction* functions[3] = {};

  void Apply(std::span<double, 3> rgb) const;
};
