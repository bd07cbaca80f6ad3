#pragma once

#include <optional>

#include "imaging/core/image_types.h"

inline constexpr uint32_t kChunkPngHeader = FourCC("IHDR");
inline constexpr uint32_t kChunkPalette = FourCC("PLTE");

enum class PngColorType : uint8_t { kGray = 0, kRgb = 2, kIndexed = 3, kGrayAlpha = 4, kRgba = 6 };

// The pixels that one pass of a picture holds.
struct PngPass {
  uint32_t left;
  uint32_t top;
  uint32_t x_step;
  uint32_t y_step;
  uint32_t width = 0;
  uint32_t height = 0;
};

struct PngHeader {
  // Empty for a header that the format does not allow.
  static std::optional<PngHeader> Parse(ByteSpan data);
  Bytes Serialize() const;

  uint32_t Channels() const;
  uint32_t BitsPerPixel() const { return Channels() * depth; }
  bool HasAlpha() const {
    return color_type == PngColorType::kGrayAlpha || color_type == PngColorType::kRgba;
  }
  // Without those that hold no pixel.
  std::vector<PngPass> Passes() const;
  // Of all passes together.
  uint32_t StoredRows() const;

  uint32_t width = 0;
  uint32_t height = 0;
  uint8_t depth = 0;
  PngColorType color_type = PngColorType::kGray;
  bool interlaced = false;
};

struct PngVariant {
  CodecImageType image_type;
  PngColorType color_type;
  uint8_t depth;
};

inline constexpr PngVariant kPngVariants[] = {
    {CodecImageType::kIndexed1, PngColorType::kIndexed, 1},
    {CodecImageType::kBlackWhite, PngColorType::kIndexed, 1},
    {CodecImageType::kIndexed2, PngColorType::kIndexed, 2},
    {CodecImageType::kIndexed4, PngColorType::kIndexed, 4},
    {CodecImageType::kIndexed8, PngColorType::kIndexed, 8},
    {CodecImageType::kGray8, PngColorType::kGray, 8},
    {CodecImageType::kGray16, PngColorType::kGray, 16},
    {CodecImageType::kGrayAlpha8, PngColorType::kGrayAlpha, 8},
    {CodecImageType::kGrayAlpha16, PngColorType::kGrayAlpha, 16},
    {CodecImageType::kRgb8, PngColorType::kRgb, 8},
    {CodecImageType::kRgb16, PngColorType::kRgb, 16},
    {CodecImageType::kRgba8, PngColorType::kRgba, 8},
    {CodecImageType::kRgba16, PngColorType::kRgba, 16},
};
