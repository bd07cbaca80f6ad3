#pragma once

#include "pdf/objects/color/color_space.h"

enum class PdfPixelCode {
  kOneBit = 1,
  kOneByte = 2,
  kByteAndAlpha = 3,
  kBgr = 4,
  kBgra = 5,
};

// Flags of CPdfImageDecoder.
inline constexpr uint32_t kPdfImageWholeBytes = 0x01;   // 8-bit output for 1-bit samples too
inline constexpr uint32_t kPdfImageAddAlpha = 0x02;     // implies whole bytes
inline constexpr uint32_t kPdfImageExtraSample = 0x18;  // each input pixel ends with one, ignored

struct PdfRowSizes {
  size_t input_bytes = 0;
  size_t output_bytes = 0;
  PdfPixelCode pixel_code = PdfPixelCode::kOneBit;
};

struct PdfPaletteEntry {
  uint8_t blue = 0;
  uint8_t green = 0;
  uint8_t red = 0;
  uint8_t alpha = 0;
};

// Turns rows of an image's samples into rows of pixels: palette indices for gray, Separation and
// Indexed images of up to 8 bits, otherwise blue, green, red and, with a colour key, alpha.
class CPdfImageDecoder {
 public:
  // `decode` and `color_key` hold a pair for each component; shorter ones count as absent.
  ErrCode Setup(uint32_t bits_per_component, uint32_t width, std::span<const double> decode,
                std::span<const uint32_t> color_key, CPdfColorSpace* space,
                PdfRenderingIntent intent = kPdfDefaultIntent, uint32_t flags = 0);
  // For a stencil mask: painted pixels come out as 0, which the palette makes black.
  ErrCode SetSampleFormat(uint32_t width, std::span<const double> decode, uint32_t flags = 0);

  PdfRowSizes GetRowSizes() const;
  // kErrObjInvalidArgument for colour rows, which have none.
  ErrCode GetPalette(std::vector<PdfPaletteEntry>* palette) const;
  // The rows must have the sizes of GetRowSizes.
  void ConvertRow(ByteSpan input, MutableByteSpan output);
  void UnpackRow(ByteSpan input, MutableByteSpan output) { ConvertRow(input, output); }

 private:
  bool HasPalette() const { return pixel_code_ < PdfPixelCode::kBgr; }
  bool IsIndexed() const { return space_ && space_->Kind() == PdfColorSpaceKind::kIndexed; }
  uint32_t MaxSample() const { return (1u << bits_) - 1; }
  ErrCode SetLayout(uint32_t bits, uint32_t width, size_t components, uint32_t flags);
  void ChoosePixelCode(bool one_channel, uint32_t flags);
  uint16_t Level(size_t component, double fraction) const;
  void BuildLevelTables();
  std::vector<uint16_t> PaletteLevels(size_t count) const;
  void UnpackSamples(ByteSpan input);
  void ConvertIndices(MutableByteSpan output) const;
  void ConvertColors(MutableByteSpan output);

  CPdfColorSpace* space_ = nullptr;  // null for a stencil mask
  PdfRenderingIntent intent_ = kPdfDefaultIntent;
  PdfPixelCode pixel_code_ = PdfPixelCode::kOneBit;
  uint32_t bits_ = 1;
  size_t width_ = 0;
  size_t components_ = 1;
  size_t samples_per_pixel_ = 1;
  bool inverted_ = false;
  std::vector<PdfRange> decode_;
  std::vector<uint32_t> color_key_;
  std::vector<uint16_t> level_tables_;  // for each component, a level for each sample value
  std::vector<uint16_t> samples_;
};
