#pragma once

#include "pdf/objects/color/color_space.h"

enum class PdfPixelCode { kOneBit = 1, kOneByte = 2, kBgr = 4, kBgra = 5 };

struct PdfImageFormat {
  const CPdfColorSpace* space = nullptr;  // null for a stencil mask
  unsigned bits_per_component = 1;
  uint32_t width = 0;
  std::vector<double> decode;     // too short: the default
  std::vector<double> color_key;  // the Mask array; too short: none
};

// Turns rows of image samples into pixels. One component of up to 8 bits without a colour key stays
// an index into a palette, and one of 16 bits whose colours are all gray becomes its gray level, as
// an index into a palette of every level; everything else becomes blue, green, red and, with a
// colour key, alpha.
class CPdfImageDecoder {
 public:
  using PaletteEntry = std::array<uint8_t, 4>;  // blue, green, red, alpha

  ErrCode Setup(PdfImageFormat format);

  PdfPixelCode PixelCode() const { return code_; }
  size_t InputRowSize() const { return input_row_size_; }
  size_t OutputRowSize() const;
  // Empty for colour rows. A stencil mask is black where it paints.
  std::vector<PaletteEntry> GetPalette() const;

  // Missing input reads as zeros; `output` holds OutputRowSize() bytes.
  void ConvertRow(ByteSpan input, MutableByteSpan output) const;

 private:
  uint32_t MaxSample() const { return (1u << format_.bits_per_component) - 1; }
  bool IsIndexed() const {
    return format_.space && format_.space->Kind() == PdfColorSpaceKind::kIndexed;
  }
  PaletteEntry ConvertPixel(std::span<const uint32_t> samples) const;
  void ConvertColorRow(ByteSpan input, MutableByteSpan output) const;
  void TakeWideGray();

  PdfImageFormat format_;
  PdfPixelCode code_ = PdfPixelCode::kOneBit;
  size_t components_ = 1;
  size_t input_row_size_ = 0;
  bool is_plain_rgb_ = false;
  std::vector<uint8_t> wide_gray_;  // the level of each 16-bit sample, for a gray picture of them
};
