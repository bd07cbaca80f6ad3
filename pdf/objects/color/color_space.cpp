#include "pdf/objects/color/color_space.h"

#include <algorithm>
#include <cmath>

#include "pdf/objects/color/color_cache.h"
#include "pdf/objects/model/indirect_object.h"
#include "pdf/objects/streams/pdf_stream.h"

namespace {

using enum PdfColorSpaceKind;

constexpr size_t kMaxComponents = CPdfFunction::kMaxValues;
constexpr double kDisplayGamma = 2.22;

constexpr std::pair<std::string_view, PdfColorSpaceKind> kFamilies[] = {
    {"DeviceRGB", kDeviceRgb},
    {"RGB", kDeviceRgb},
    {"DeviceCMYK", kDeviceCmyk},
    {"CMYK", kDeviceCmyk},
    {"DeviceGray", kDeviceGray},
    {"G", kDeviceGray},
    {"CalRGB", kCalRgb},
    {"CalGray", kCalGray},
    {"Lab", kLab},
    {"ICCBased", kIccBased},
    {"Separation", kSeparation},
    {"DeviceN", kDeviceN},
    {"Indexed", kIndexed},
    {"I", kIndexed},
    {"Pattern", kPattern},
};

ErrCode GetCieDictionary(const CPdfArray& definition, CPdfDictionary** dictionary,
                         std::vector<double>* white_point) {
  RETURN_IF_FAILED(Pdf_ResolveAs(definition.Get(1), dictionary));
  RETURN_IF_FAILED(Pdf_GetNumbers(**dictionary, "WhitePoint", 3, white_point));
  return white_point->empty() ? kErrPdfRequiredMissing : kOk;
}

// Reads a Range entry, if there is one, into `ranges`.
ErrCode GetRanges(const CPdfDictionary& dictionary, std::span<PdfRange> ranges) {
  std::vector<double> numbers;
  RETURN_IF_FAILED(Pdf_GetNumbers(dictionary, "Range", 2 * ranges.size(), &numbers));
  for (size_t i = 0; !numbers.empty() && i < ranges.size(); ++i)
    ranges[i] = {numbers[2 * i], numbers[2 * i + 1]};
  return kOk;
}

class CPdfDeviceSpace final : public CPdfColorSpace {
  ErrCode Load(const CPdfArray&, CPdfColorCache*) override {
    decode_ranges_.resize(kind_ == kDeviceGray ? 1 : (kind_ == kDeviceRgb ? 3 : 4));
    return kOk;
  }

  PdfRgb Convert(const double* c) const override {
    if (kind_ == kDeviceGray) return {c[0], c[0], c[0]};
    if (kind_ == kDeviceRgb) return {c[0], c[1], c[2]};
    return {1 - c[0] - c[3], 1 - c[1] - c[3], 1 - c[2] - c[3]};
  }
};

// CalGray and CalRGB, by their gammas alone.
class CPdfCalibratedSpace final : public CPdfColorSpace {
  ErrCode Load(const CPdfArray& definition, CPdfColorCache*) override {
    CPdfDictionary* dictionary = nullptr;
    std::vector<double> white_point;
    RETURN_IF_FAILED(GetCieDictionary(definition, &dictionary, &white_point));
    decode_ranges_.resize(kind_ == kCalGray ? 1 : 3);
    if (kind_ == kCalRgb) return Pdf_GetNumbers(*dictionary, "Gamma", 3, &gammas_);
    if (const auto gamma = dictionary->Get("Gamma").AsNumber(); gamma > 0)
      gammas_.assign(3, *gamma);
    return kOk;
  }

  PdfRgb Convert(const double* c) const override {
    PdfRgb rgb;
    for (size_t i = 0; i < rgb.size(); ++i)
      rgb[i] = std::pow(c[kind_ == kCalGray ? 0 : i], gammas_[i] / kDisplayGamma);
    return rgb;
  }

  std::vector<double> gammas_ = {1, 1, 1};
};

class CPdfLabSpace final : public CPdfColorSpace {
  ErrCode Load(const CPdfArray& definition, CPdfColorCache*) override {
    CPdfDictionary* dictionary = nullptr;
    RETURN_IF_FAILED(GetCieDictionary(definition, &dictionary, &white_));
    decode_ranges_ = {{0, 100}, {-100, 100}, {-100, 100}};
    return GetRanges(*dictionary, std::span(decode_ranges_).subspan(1));
  }

  // Through XYZ to sRGB.
  PdfRgb Convert(const double* c) const override {
    if (c[0] == 0) return {};
    const auto expand = [](double t) {
      return t > 6.0 / 29 ? t * t * t : std::max(0.0, (t - 4.0 / 29) * 108 / 841);
    };
    const auto encode = [](double v) {
      return v > 0.0031308 ? 1.055 * std::pow(v, 1 / 2.4) - 0.055 : 12.92 * v;
    };
    const double m = (c[0] + 16) / 116;
    const double x = expand(m + c[1] / 500) * white_[0];
    const double y = expand(m) * white_[1];
    const double z = expand(m - c[2] / 200) * white_[2];
    return {encode(3.2406 * x - 1.5372 * y - 0.4986 * z),
            encode(-0.9689 * x + 1.8758 * y + 0.0415 * z),
            encode(0.0557 * x - 0.2040 * y + 1.0570 * z)};
  }

  std::vector<double> white_;
};

class CPdfIccBasedSpace final : public CPdfColorSpace {
  ErrCode Load(const CPdfArray& definition, CPdfColorCache* cache) override {
    if (!definition.Get(1).GetReference()) return kErrPdfWrongKind;
    CPdfDictionary* profile = nullptr;
    RETURN_IF_FAILED(Pdf_ResolveAs(definition.Get(1), &profile));
    if (!profile->Has("N")) return kErrPdfRequiredMissing;
    const int64_t count = profile->Get("N").AsInteger().value_or(0);
    if (count != 1 && count != 3 && count != 4) return kErrPdfBadValue;
    decode_ranges_.resize(count);
    RETURN_IF_FAILED(GetRanges(*profile, decode_ranges_));

    const std::string_view device = count == 1 ? "G" : (count == 3 ? "RGB" : "CMYK");
    alternate_ = cache->GetColorSpaceByName(profile->Get("Alternate").AsName().value_or(device));
    if (!alternate_) return kErrPdfBadValue;
    return alternate_->ComponentCount() == ComponentCount() ? kOk : kErrPdfWrongKind;
  }

  PdfRgb Convert(const double* c) const override {
    return alternate_->ToRgb({c, ComponentCount()});
  }

  const CPdfColorSpace* alternate_ = nullptr;
};

// Separation and DeviceN.
class CPdfTintSpace final : public CPdfColorSpace {
  ErrCode Load(const CPdfArray& definition, CPdfColorCache* cache) override {
    if (definition.size() < 4) return kErrPdfWrongKind;
    const CPdfArray* names = kind_ == kDeviceN ? definition[1].AsArray() : nullptr;
    RETURN_IF_FAILED(cache->LoadColorSpace(definition[2], &alternate_));
    RETURN_IF_FAILED(cache->FindOrCreateFunction(definition[3], &tint_));
    decode_ranges_.resize(tint_->InputCount());
    const bool fits = tint_->InputCount() == (names ? names->size() : 1) &&
                      tint_->OutputCount() == alternate_->ComponentCount();
    return fits ? kOk : kErrPdfBadValue;
  }

  PdfRgb Convert(const double* c) const override {
    double tinted[kMaxComponents];
    tint_->Evaluate({c, ComponentCount()}, tinted);
    return alternate_->ToRgb({tinted, tint_->OutputCount()});
  }

  const CPdfColorSpace* alternate_ = nullptr;
  const CPdfFunction* tint_ = nullptr;
};

class CPdfIndexedSpace final : public CPdfColorSpace {
  ErrCode Load(const CPdfArray& definition, CPdfColorCache* cache) override {
    if (definition.size() < 4) return kErrPdfWrongKind;
    RETURN_IF_FAILED(cache->LoadColorSpace(definition[1], &base_));
    const int64_t hival = definition[2].AsInteger().value_or(-1);
    if (base_->Kind() == kIndexed || base_->Kind() == kPattern || hival < 0 || hival > UINT8_MAX)
      return kErrPdfBadValue;
    decode_ranges_ = {{0, static_cast<double>(hival)}};

    if (const CPdfString* string = definition[3].AsString()) {
      lookup_ = ToBytes(AsBytes(string->Data()));
    } else {
      const CPdfIndirectObject* table = definition[3].AsObject();
      if (!table || !table->Stream()) return kErrPdfWrongKind;
      RETURN_IF_FAILED(table->Stream()->ReadAll(&lookup_));
    }
    const size_t needed = (hival + 1) * base_->ComponentCount();
    filled_out_ = lookup_.size() < needed;
    lookup_.resize(std::max(lookup_.size(), needed));
    return kOk;
  }

  PdfRgb Convert(const double* c) const override {
    const std::span<const PdfRange> ranges = base_->GetDecodeRanges();
    const uint8_t* entry = &lookup_[static_cast<size_t>(c[0]) * ranges.size()];
    double components[kMaxComponents];
    for (size_t i = 0; i < ranges.size(); ++i) {
      components[i] = Pdf_Interpolate(entry[i], 0, UINT8_MAX, ranges[i].low, ranges[i].high);
    }
    return base_->ToRgb({components, ranges.size()});
  }

  const CPdfColorSpace* base_ = nullptr;
  Bytes lookup_;
};

class CPdfPatternSpace final : public CPdfColorSpace {
  ErrCode Load(const CPdfArray& definition, CPdfColorCache* cache) override {
    if (definition.size() < 2) return kOk;
    RETURN_IF_FAILED(cache->LoadColorSpace(definition[1], &underlying_));
    decode_ranges_.assign(underlying_->GetDecodeRanges().begin(),
                          underlying_->GetDecodeRanges().end());
    return kOk;
  }

  PdfRgb Convert(const double* c) const override {
    return underlying_ ? underlying_->ToRgb({c, ComponentCount()}) : PdfRgb();
  }

  const CPdfColorSpace* underlying_ = nullptr;
};

std::unique_ptr<CPdfColorSpace> MakeSpace(PdfColorSpaceKind kind) {
  switch (kind) {
    case kDeviceRgb:
    case kDeviceCmyk:
    case kDeviceGray:
      return std::make_unique<CPdfDeviceSpace>();
    case kCalRgb:
    case kCalGray:
      return std::make_unique<CPdfCalibratedSpace>();
    case kLab:
      return std::make_unique<CPdfLabSpace>();
    case kIccBased:
      return std::make_unique<CPdfIccBasedSpace>();
    case kSeparation:
    case kDeviceN:
      return std::make_unique<CPdfTintSpace>();
    case kIndexed:
      return std::make_unique<CPdfIndexedSpace>();
    case kPattern:
      return std::make_unique<CPdfPatternSpace>();
    default:
      return nullptr;
  }
}

}  // namespace

PdfColorSpaceKind Pdf_ColorSpaceKindFromName(std::string_view name) {
  for (const auto& [family, kind] : kFamilies) {
    if (family == name) return kind;
  }
  return kUnknown;
}

ErrCode CPdfColorSpace::CreateFromArray(const CPdfArray& definition, CPdfColorCache* cache,
                                        std::unique_ptr<CPdfColorSpace>* space) {
  const std::optional<std::string_view> family = definition.Get(0).AsName();
  if (!family) return kErrPdfWrongKind;
  const PdfColorSpaceKind kind = Pdf_ColorSpaceKindFromName(*family);
  std::unique_ptr<CPdfColorSpace> made = MakeSpace(kind);
  if (!made) return kErrPdfBadValue;
  made->kind_ = kind;
  RETURN_IF_FAILED(made->Load(definition, cache));
  *space = std::move(made);
  return kOk;
}

PdfRgb CPdfColorSpace::ToRgb(std::span<const double> components) const {
  double clipped[kMaxComponents];
  for (size_t i = 0; i < ComponentCount(); ++i) {
    clipped[i] = Pdf_Clip(i < components.size() ? components[i] : 0, decode_ranges_[i].low,
                          decode_ranges_[i].high);
  }
  PdfRgb rgb = Convert(clipped);
  for (double& channel : rgb) channel = Pdf_Clip(channel, 0, 1);
  return rgb;
}
