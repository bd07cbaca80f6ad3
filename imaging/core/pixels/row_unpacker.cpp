#include "imaging/core/pixels/row_unpacker.h"

#include <cstring>

CRowUnpacker::CRowUnpacker(const Raster& raster, ColorKey key)
    : raster_(raster),
      key_(key == ColorKey::kApply ? raster.format.transparent_color : kImgNoColor) {
  const bool indexed = Img_IsIndexed(raster.format.type);
  for (uint32_t i = 0; i < colors_.size(); ++i) {
    colors_[i] = Bgra::Opaque(indexed ? raster.format.palette[i]
                                      : PaletteEntry::Gray(static_cast<uint8_t>(i)));
    if (key_ == (indexed ? i : colors_[i].Rgb())) colors_[i].alpha = 0;
  }
}

void CRowUnpacker::Unpack(uint32_t x, uint32_t y, PixelSpan pixels) const {
  const ByteSpan row = raster_.rows.Row(y);
  const uint8_t* in = row.data() + size_t{x} * raster_.rows.BitsPerPixel() / 8;
  switch (raster_.format.type) {
    case PagePixelType::kIndexed1:
      for (Bgra& pixel : pixels) pixel = colors_[Img_GetBit(row, x++)];
      break;
    case PagePixelType::kIndexed8:
    case PagePixelType::kGray8:
      for (Bgra& pixel : pixels) pixel = colors_[*in++];
      break;
    case PagePixelType::kGrayAlpha16:
      for (Bgra& pixel : pixels) {
        pixel = {in[0], in[0], in[0], in[1]};
        in += 2;
      }
      break;
    case PagePixelType::kRgb24:
      for (Bgra& pixel : pixels) {
        pixel = {in[0], in[1], in[2], 255};
        in += 3;
      }
      if (key_ == kImgNoColor) break;
      for (Bgra& pixel : pixels) pixel.alpha = pixel.Rgb() == key_ ? 0 : 255;
      break;
    default:
      if (!pixels.empty()) std::memcpy(static_cast<void*>(pixels.data()), in, pixels.size_bytes());
  }
}
