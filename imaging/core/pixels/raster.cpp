#include "imaging/core/pixels/raster.h"

#include <algorithm>

#include "imaging/core/dib_rows.h"

PixelFormat PixelFormat::Of(PagePixelType type, uint32_t background_color) {
  PixelFormat format;
  format.type = type;
  format.background_color = background_color;
  if (Img_IsIndexed(type) || Img_IsGrayType(type)) {
    const uint32_t bits = type == PagePixelType::kIndexed1 ? 1 : 8;
    format.palette = Codec_GrayPalette(bits);
    format.colors_used = 1u << bits;
  }
  return format;
}

void PixelFormat::SetColors(std::span<const PaletteEntry> colors) {
  Palette entries{};
  colors_used = static_cast<uint32_t>(std::min(colors.size(), entries.size()));
  for (uint32_t i = 0; i < colors_used; ++i) {
    entries[i] = {colors[i].blue, colors[i].green, colors[i].red};
  }
  palette = entries;
}

bool PixelFormat::HasGrayPalette() const {
  return std::ranges::all_of(Colors(), [](PaletteEntry c) { return Bgra::Opaque(c).IsGray(); });
}

ErrCode Raster::Create(uint32_t width, uint32_t height, const PixelFormat& new_format) {
  const uint32_t bits = Img_BitsPerPixel(new_format.type);
  if (bits == 0) return kErrImgPixelType;
  if (width == 0 || height == 0) return kErrImgTooSmall;
  if (!Img_IsSizeAllowed(width, height)) return kErrImgTooLarge;
  if (Err_Failed(rows.Create(width, height, bits))) return kErrImgOutOfMemory;
  format = new_format;
  return kOk;
}

ImgRect Raster::Clip(const ImgRect* area) const {
  const ImgRect bounds = Bounds();
  if (!area) return bounds;
  const ImgRect inside = {std::max(area->left, 0), std::max(area->top, 0),
                          std::min(area->right, bounds.right),
                          std::min(area->bottom, bounds.bottom)};
  return inside.IsEmpty() ? ImgRect() : inside;
}
