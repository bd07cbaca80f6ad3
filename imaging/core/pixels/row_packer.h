#pragma once

#include "imaging/core/pixels/palette_mapper.h"
#include "imaging/core/pixels/row_unpacker.h"

// Stores Bgra pixels in rows of any type. Alpha that the type lacks is blended onto the backdrop.
//
// With ColorKey::kApply a format's transparent colour is a state of its own: a pixel less than
// half opaque takes it, and an opaque pixel never does. An opaque pixel of the key's colour gets
// another entry of the palette, or moves one level.
class CRowPacker {
 public:
  // A dithering packer must get whole rows, from top to bottom.
  explicit CRowPacker(const PixelFormat& format, bool dither = false,
                      ColorKey key = ColorKey::kIgnore);

  // Stores the pixels from column x on, and may change them.
  void Pack(PixelSpan pixels, MutableByteSpan row, size_t x = 0);

 private:
  void SeparateClear(PixelSpan pixels);

  PagePixelType type_;
  Bgra backdrop_;
  uint32_t key_;
  std::vector<bool> clear_;
  std::optional<CPaletteMapper> mapper_;
  Bytes indexes_;
};

// a at weight 255, b at weight 0.
constexpr uint8_t Img_Mix(uint32_t a, uint32_t b, uint32_t weight) {
  return static_cast<uint8_t>((a * weight + b * (255 - weight) + 127) / 255);
}

// Takes the colour of `below` as opaque, since GDI leaves an alpha of 0 on what it paints.
constexpr Bgra Img_Blend(Bgra above, Bgra below) {
  return {Img_Mix(above.blue, below.blue, above.alpha),
          Img_Mix(above.green, below.green, above.alpha),
          Img_Mix(above.red, below.red, above.alpha), Img_Mix(255, below.alpha, above.alpha)};
}

void Img_FlattenPixels(PixelSpan pixels, Bgra backdrop);
