#pragma once

#include "imaging/core/frame_buffer.h"
#include "imaging/core/iqv_types.h"

// The form in which all kernels see a pixel; the bytes of a kRgba32 row.
struct Bgra {
  uint8_t blue = 0;
  uint8_t green = 0;
  uint8_t red = 0;
  uint8_t alpha = 0;

  static constexpr Bgra Opaque(PaletteEntry entry) {
    return {entry.blue, entry.green, entry.red, 255};
  }
  static constexpr Bgra FromColor(uint32_t color) {
    return {static_cast<uint8_t>(color >> 16), static_cast<uint8_t>(color >> 8),
            static_cast<uint8_t>(color), static_cast<uint8_t>(color >> 24)};
  }
  constexpr uint32_t Rgb() const { return uint32_t{blue} << 16 | uint32_t{green} << 8 | red; }
  // ITU-R BT.601; the weights add up to 65536, so a gray keeps its level.
  constexpr uint8_t Luminance() const {
    return static_cast<uint8_t>((red * 19595 + green * 38470 + blue * 7471 + 32768) >> 16);
  }
  constexpr bool IsGray() const { return red == green && green == blue; }
};

using PixelSpan = std::span<Bgra>;

constexpr bool Img_IsIndexed(PagePixelType type) {
  return type == PagePixelType::kIndexed1 || type == PagePixelType::kIndexed8;
}
constexpr bool Img_IsGrayType(PagePixelType type) {
  return type == PagePixelType::kGray8 || type == PagePixelType::kGrayAlpha16;
}
constexpr bool Img_HasAlpha(PagePixelType type) {
  return type == PagePixelType::kGrayAlpha16 || type == PagePixelType::kRgba32;
}

inline uint8_t Img_GetBit(ByteSpan row, size_t x) { return row[x / 8] >> (7 - x % 8) & 1; }
inline void Img_SetBit(MutableByteSpan row, size_t x, uint32_t bit) {
  const uint32_t shift = 7 - x % 8;
  row[x / 8] = static_cast<uint8_t>((row[x / 8] & ~(1u << shift)) | bit << shift);
}

// What the bytes of a row mean.
struct PixelFormat {
  PagePixelType type = PagePixelType::kNone;
  uint32_t colors_used = 0;
  Palette palette{};
  uint32_t background_color = kImgNoColor;
  // A colour, or for an indexed type an index.
  uint32_t transparent_color = kImgNoColor;

  // With grays from black to white for the types that have a palette.
  static PixelFormat Of(PagePixelType type, uint32_t background_color = kImgNoColor);

  std::span<const PaletteEntry> Colors() const { return {palette.data(), colors_used}; }
  void SetColors(std::span<const PaletteEntry> colors);
  bool HasGrayPalette() const;
  bool HasTransparency() const { return Img_HasAlpha(type) || transparent_color != kImgNoColor; }
  // What alpha is blended onto.
  Bgra Backdrop() const {
    return Bgra::FromColor(background_color == kImgNoColor ? kImgWhite : background_color);
  }
};

struct Raster {
  PixelFormat format;
  CFrameBuffer rows;

  // All zeros.
  ErrCode Create(uint32_t width, uint32_t height, const PixelFormat& new_format);

  uint32_t Width() const { return rows.Width(); }
  uint32_t Height() const { return rows.Height(); }
  ImgRect Bounds() const {
    return {0, 0, static_cast<int32_t>(Width()), static_cast<int32_t>(Height())};
  }
  // The part of the area that lies inside; all of the raster for null.
  ImgRect Clip(const ImgRect* area) const;
};
