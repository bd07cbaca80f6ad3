#pragma once

#include "base/io/stream.h"
#include "base/progress.h"
#include "imaging/core/codec.h"
#include "imaging/core/frame_buffer.h"
#include "imaging/core/page_row_source.h"

enum class DibCompression : uint32_t { kNone = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3 };

struct DibMasks {
  uint32_t red = 0;
  uint32_t green = 0;
  uint32_t blue = 0;
  uint32_t alpha = 0;  // 0: every pixel is opaque

  bool operator==(const DibMasks&) const = default;
};

inline constexpr DibMasks kDibMasks555 = {0x7C00, 0x03E0, 0x001F};
inline constexpr DibMasks kDibMasks565 = {0xF800, 0x07E0, 0x001F};
inline constexpr DibMasks kDibMasksRgb = {0xFF0000, 0xFF00, 0xFF};
inline constexpr DibMasks kDibMasksRgba = {0xFF0000, 0xFF00, 0xFF, 0xFF000000};

// How the pixels of a device-independent bitmap are stored.
struct DibLayout {
  uint32_t bits_per_pixel = 0;
  DibCompression compression = DibCompression::kNone;
  // For kBitFields. Without it 16 bits are kDibMasks555 and 32 bits kDibMasksRgb.
  DibMasks masks = {};
  // Bytes from one stored row to the next; 0 means Codec_DibStride.
  size_t stride = 0;
  bool top_down = false;
  // Needed to expand indexes.
  const Palette* palette = nullptr;
};

constexpr uint64_t Codec_DibStride(uint64_t width, uint32_t bits_per_pixel) {
  return (width * bits_per_pixel + 31) / 32 * 4;
}

// Fills `rows` from the stream's position, and steps a progress that the caller has begun once a
// row. A buffer of 32 bits takes every depth, indexes as opaque colours. Otherwise one bit needs a
// buffer of 1, the other indexes one of 8, and colours one of 24. Data that ends early leaves the
// other rows alone, names them in `missing` and is said by its damage report.
ErrCode Codec_TransferRows(const DibLayout& layout, CStream& stream, CFrameBuffer* rows,
                           CProgress& progress, RowSpan* missing = nullptr);

// The same rows from the top, one at a time, each read from its place in the stream from `offset`
// on, for a layout without run-length coding.
ErrCode Codec_OpenDibRows(const DibLayout& layout, CStream& stream, int64_t offset, uint32_t width,
                          uint32_t height, uint32_t target_bits,
                          std::unique_ptr<CPageRowSource>* rows);

// The first 2^bits entries run from black to white.
Palette Codec_GrayPalette(uint32_t bits = 8);
