#pragma once

#include <array>

#include "pdf/objects/model/array.h"

class CPdfColorCache;

enum class PdfColorSpaceKind {
  kUnknown,
  kDeviceRgb,
  kDeviceCmyk,
  kDeviceGray,
  kCalRgb,
  kCalGray,
  kLab,
  kIccBased,
  kSeparation,
  kDeviceN,
  kIndexed,
  kPattern,
};

// Takes the abbreviations of inline images too.
PdfColorSpaceKind Pdf_ColorSpaceKindFromName(std::string_view name);

// Red, green and blue from 0 to 1.
using PdfRgb = std::array<double, 3>;

struct PdfRange {
  double low = 0;
  double high = 1;
};

// Colours are converted by formula; an ICC profile stands for its alternate space.
class CPdfColorSpace {
 public:
  // The definition starts with the family name. The cache supplies the spaces and functions that
  // this one builds on, and must outlive it.
  static ErrCode CreateFromArray(const CPdfArray& definition, CPdfColorCache* cache,
                                 std::unique_ptr<CPdfColorSpace>* space);
  virtual ~CPdfColorSpace() = default;

  PdfColorSpaceKind Kind() const { return kind_; }
  size_t ComponentCount() const { return decode_ranges_.size(); }
  // The values of each component, which are also an image's default Decode.
  std::span<const PdfRange> GetDecodeRanges() const { return decode_ranges_; }

  // Components are clipped to their ranges; missing ones are 0.
  PdfRgb ToRgb(std::span<const double> components) const;
  // Whether the space was filled out where its definition falls short: an Indexed palette with
  // fewer colours than its highest index has zeros for the rest, black in gray and RGB.
  bool IsFilledOut() const { return filled_out_; }

 protected:
  virtual ErrCode Load(const CPdfArray& definition, CPdfColorCache* cache) = 0;
  virtual PdfRgb Convert(const double* components) const = 0;

  PdfColorSpaceKind kind_ = PdfColorSpaceKind::kUnknown;
  std::vector<PdfRange> decode_ranges_;
  bool filled_out_ = false;
};
