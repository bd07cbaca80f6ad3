#include "imaging/core/pixels/row_packer.h"

#include <cstring>

void Img_FlattenPixels(PixelSpan pixels, Bgra backdrop) {
  backdrop.alpha = 255;
  for (Bgra& pixel : pixels) {
    if (pixel.alpha != 255) pixel = Img_Blend(pixel, backdrop);
  }
}

namespace {

// An index that the row cannot hold is no key.
uint32_t KeyOf(const PixelFormat& format, ColorKey key) {
  const uint32_t color = format.transparent_color;
  if (key == ColorKey::kIgnore || Img_HasAlpha(format.type)) return kImgNoColor;
  if (Img_IsIndexed(format.type) && color >= 1u << Img_BitsPerPixel(format.type)) {
    return kImgNoColor;
  }
  return color;
}

}  // namespace

CRowPacker::CRowPacker(const PixelFormat& format, bool dither, ColorKey key)
    : type_(format.type), backdrop_(format.Backdrop()), key_(KeyOf(format, key)) {
  if (Img_IsIndexed(type_)) mapper_.emplace(format, dither, key_);
}

// A clear pixel of an indexed row is noted, to be given the key's index; one of a gray or colour
// row takes the key's colour here.
void CRowPacker::SeparateClear(PixelSpan pixels) {
  const bool indexed = Img_IsIndexed(type_);
  const bool gray = Img_IsGrayType(type_);
  const Bgra key = Bgra::Opaque(PaletteEntry::Gray(static_cast<uint8_t>(key_)));
  clear_.assign(pixels.size(), false);
  for (size_t i = 0; i < pixels.size(); ++i) {
    Bgra& pixel = pixels[i];
    if (pixel.alpha < 128) {
      clear_[i] = true;
      pixel = indexed ? backdrop_ : gray ? key : Bgra::FromColor(key_ | kImgOpaque);
      continue;
    }
    pixel.alpha = 255;
    if (gray && pixel.Luminance() == key.red) {
      pixel = Bgra::Opaque(PaletteEntry::Gray(key.red == 255 ? 254 : key.red + 1));
    } else if (!indexed && !gray && pixel.Rgb() == key_) {
      pixel.green ^= 1;
    }
  }
}

void CRowPacker::Pack(PixelSpan pixels, MutableByteSpan row, size_t x) {
  if (pixels.empty()) return;
  if (key_ != kImgNoColor) SeparateClear(pixels);
  if (!Img_HasAlpha(type_)) Img_FlattenPixels(pixels, backdrop_);
  uint8_t* out = row.data() + x * Img_BitsPerPixel(type_) / 8;
  const auto keyed = [&](size_t i, uint8_t index) {
    return key_ != kImgNoColor && clear_[i] ? static_cast<uint8_t>(key_) : index;
  };
  switch (type_) {
    case PagePixelType::kIndexed1:
      indexes_.resize(pixels.size());
      mapper_->MapRow(pixels, indexes_);
      for (size_t i = 0; i < indexes_.size(); ++i) Img_SetBit(row, x++, keyed(i, indexes_[i]));
      break;
    case PagePixelType::kIndexed8:
      mapper_->MapRow(pixels, {out, pixels.size()});
      for (size_t i = 0; i < pixels.size(); ++i) out[i] = keyed(i, out[i]);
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
