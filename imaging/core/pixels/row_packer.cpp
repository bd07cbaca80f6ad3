#include "imaging/core/pixels/row_packer.h"

#include <cstring>

void Img_FlattenPixels(PixelSpan pixels, Bgra backdrop) {
  backdrop.alpha = 255;
  for (Bgra& pixel : pixels) {
    if (pixel.alpha != 255) pixel = Img_Blend(pixel, backdrop);
  }
}

CRowPacker::CRowPacker(const PixelFormat& format, bool dither)
    : type_(format.type), backdrop_(format.Backdrop()) {
  if (Img_IsIndexed(type_)) mapper_.emplace(format, dither);
}

void CRowPacker::Pack(PixelSpan pixels, MutableByteSpan row, size_t x) {
  if (pixels.empty()) return;
  if (!Img_HasAlpha(type_)) Img_FlattenPixels(pixels, backdrop_);
  uint8_t* out = row.data() + x * Img_BitsPerPixel(type_) / 8;
  switch (type_) {
    case PagePixelType::kIndexed1:
      indexes_.resize(pixels.size());
      mapper_->MapRow(pixels, indexes_);
      for (const uint8_t index : indexes_) Img_SetBit(row, x++, index);
      break;
    case PagePixelType::kIndexed8:
      mapper_->MapRow(pixels, {out, pixels.size()});
      break;
    case PagePixelType::kGray8:
      for (const Bgra pixel : pixels) *out++ = pixel.Luminance();
      break;
    case PagePixelType::kGrayAlpha16:
      for (const Bgra pixel : pixels) {
        *out++ = pixel.Luminance();
        *out++ = pixel.alpha;
      }
      break;
    case PagePixelType::kRgb24:
      for (const Bgra pixel : pixels) {
        *out++ = pixel.blue;
        *out++ = pixel.green;
        *out++ = pixel.red;
      }
      break;
    default:
      std::memcpy(out, pixels.data(), pixels.size_bytes());
  }
}
