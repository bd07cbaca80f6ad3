#pragma once

#include <array>
#include <memory>
#include <span>
#include <vector>

#include "base/error.h"
#include "pdf/objects/functions/range.h"

class CPdfDictionary;
class CPdfDocument;
class CPdfStream;

// Get one from its document, which owns it.
class CPdfFunction {
 public:
  static constexpr size_t kMaxValues = 32;  // inputs, and outputs

  virtual ~CPdfFunction() = default;

  // `stream` is the data of the dictionary's object, or null.
  static ErrCode Create(const CPdfDictionary& dictionary, CPdfStream* stream,
                        CPdfDocument* document, std::unique_ptr<CPdfFunction>* function);

  size_t InputCount() const { return domain_.size(); }
  size_t OutputCount() const { return output_count_; }
  // Inputs are clipped to the domain and outputs to the range. The spans have the counts above.
  void Evaluate(std::span<const double> inputs, std::span<double> outputs) const;
  // How many functions an evaluation passes through at most.
  size_t Depth() const { return depth_; }

 protected:
  // Reads the entries of the function's own type.
  virtual ErrCode Init(const CPdfDictionary& dictionary, CPdfStream* stream,
                       CPdfDocument* document) = 0;
  virtual void Compute(std::span<const double> inputs, std::span<double> outputs) const = 0;

  std::vector<PdfRange> domain_;
  std::vector<PdfRange> range_;  // empty when there is none
  size_t output_count_ = 0;
  size_t depth_ = 1;

 private:
  ErrCode InitCommon(const CPdfDictionary& dictionary);
};

// The transfer functions of a graphics state.
struct CPdfTransferSet {
  // Red, green and blue; the first serves all three unless the others are both set.
  std::array<const CPdfFunction*, 3> functions{};

  void Apply(std::array<double, 3>* rgb) const;
};
