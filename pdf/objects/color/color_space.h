#pragma once

#include <optional>

#include "base/error.h"
#include "pdf/objects/color/color_manager.h"
#include "pdf/objects/functions/range.h"

class CPdfArray;
class CPdfDocument;

enum class PdfColorSpaceKind {
  kUnknown = 0,
  kDeviceRgb = 1,
  kDeviceCmyk = 2,
  kDeviceGray = 3,
  kCalRgb = 4,
  kCalGray = 5,
  kLab = 6,
  kIccBased = 7,
  kSeparation = 8,
  kDeviceN = 9,
  kIndexed = 10,
  kPattern = 11,
};

inline constexpr size_t kPdfMaxComponents = 32;
inline constexpr PdfRenderingIntent kPdfDefaultIntent = PdfRenderingIntent::kRelativeColorimetric;

PdfColorSpaceKind Pdf_ColorSpaceKindFromName(std::string_view name);

// Get one from its document, which owns it. A colour has exactly Components() values; a level is a
// component's place in its range, from 0 to 65535.
class CPdfColorSpace {
 public:
  virtual ~CPdfColorSpace() = default;

  // Null for kUnknown. A space that has a definition must be loaded before it is used.
  static std::unique_ptr<CPdfColorSpace> Create(PdfColorSpaceKind kind, CPdfDocument* document);
  static ErrCode CreateFromArray(const CPdfArray& definition, CPdfDocument* document,
                                 std::unique_ptr<CPdfColorSpace>* space);

  PdfColorSpaceKind Kind() const { return kind_; }
  size_t Components() const { return components_; }
  // The default of an image's Decode array.
  virtual PdfRange GetDecodeRange(size_t /*component*/) const { return {}; }
  virtual PdfRange GetComponentRange(size_t component) const { return GetDecodeRange(component); }
  // The space in which this one is defined: its base, alternate or underlying space.
  CPdfColorSpace* Base() const { return base_; }

  PdfRgb ToRgb(std::span<const double> color, PdfRenderingIntent intent = kPdfDefaultIntent);
  virtual double ToGray(std::span<const double> color);
  void ConvertRow(std::span<const uint16_t> levels, uint8_t* pixels, PdfPixelLayout layout,
                  PdfRenderingIntent intent = kPdfDefaultIntent);

 protected:
  CPdfColorSpace(PdfColorSpaceKind kind, size_t components)
      : components_(components), kind_(kind) {}

  virtual ErrCode Load(const CPdfArray& /*definition*/) { return kOk; }
  virtual CPdfColorManager::Transform CreateTransform(CPdfColorManager&, PdfRenderingIntent) {
    return nullptr;
  }
  // The conversions without colour management. Rows go colour by colour, unless overridden.
  virtual PdfRgb ComputeRgb(std::span<const double> color, PdfRenderingIntent intent) = 0;
  virtual void ComputeRow(std::span<const uint16_t> levels, uint8_t* pixels, PdfPixelLayout layout,
                          PdfRenderingIntent intent);

  CPdfDocument* document_ = nullptr;
  CPdfColorSpace* base_ = nullptr;
  size_t components_;

 private:
  struct KnownColor {
    uint64_t levels = 0;
    std::array<uint8_t, 3> rgb{};
    bool valid = false;
  };

  CPdfColorTransform* PrepareCachedTransform(PdfRenderingIntent intent);
  std::array<uint8_t, 3> ConvertPixel(const uint16_t* levels, PdfRenderingIntent intent);

  PdfColorSpaceKind kind_;
  CPdfColorManager::Transform transform_;
  std::optional<PdfRenderingIntent> transform_intent_;
  std::vector<KnownColor> known_colors_;
  PdfRenderingIntent known_intent_ = kPdfDefaultIntent;
};
