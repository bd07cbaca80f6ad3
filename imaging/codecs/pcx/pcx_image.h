#pragma once

#include "imaging/codecs/support/stream_reader.h"
#include "imaging/core/codec.h"

inline constexpr size_t kPcxHeaderSize = 128;

struct PcxHeader {
  static constexpr size_t kPaletteSize = 16;

  // Empty unless a PCX header stands at the offset.
  static std::optional<PcxHeader> Read(CStream& stream, uint64_t offset);
  void AppendTo(Bytes* out) const;

  uint32_t Depth() const { return uint32_t{bits} * planes; }

  uint8_t version = 0;
  bool run_length = true;
  uint8_t bits = 0;  // of a pixel in one plane
  uint8_t planes = 0;
  uint16_t left = 0;
  uint16_t top = 0;
  uint32_t width = 0;
  uint32_t height = 0;
  uint16_t dpi_x = 0;
  uint16_t dpi_y = 0;
  uint16_t line_bytes = 0;  // of one plane
  std::array<PaletteEntry, kPaletteSize> palette{};
};

// One PCX image at some place in a stream.
class CPcxImage {
 public:
  CPcxImage(uint64_t start, uint64_t end) : start_(start), end_(end) {}

  ErrCode GetPageInfo(CStream& stream, uint32_t format, CodecPageInfo* page) const;
  ErrCode ReadImage(CStream& stream, CodecPageInfo* page, CProgress& progress) const;

  static ErrCode PrepareWrite(CodecWritePage* page);
  // Writes at the stream's position, and steps a progress that the caller has begun.
  static ErrCode WriteImage(CStream& stream, CodecWritePage& page, CProgress& progress);

 private:
  ErrCode ReadLongPalette(CStreamReader& reader, Palette* palette) const;

  uint64_t start_;
  uint64_t end_;
};
