#pragma once

#include <optional>

#include "base/io/stream.h"

// The structure of a GIF file.

inline constexpr std::string_view kGif87Signature = "GIF87a";
inline constexpr std::string_view kGif89Signature = "GIF89a";
inline constexpr uint8_t kGifExtension = 0x21;
inline constexpr uint8_t kGifImage = 0x2C;
inline constexpr uint8_t kGifTrailer = 0x3B;
inline constexpr uint8_t kGifGraphicControl = 0xF9;
inline constexpr uint8_t kGifGraphicControlSize = 4;
inline constexpr uint8_t kGifHasColorTable = 0x80;
inline constexpr int kGifDisposalShift = 2;
inline constexpr uint32_t kGifMillisecondsPerTick = 10;

enum class GifDisposal : uint8_t { kUnspecified, kKeep, kRestoreBackground, kRestorePrevious };

struct GifFrame {
  uint32_t left = 0;
  uint32_t top = 0;
  uint32_t width = 0;
  uint32_t height = 0;
  bool interlaced = false;
  int bits = 1;       // of an index into the table that applies
  Bytes color_table;  // empty for the global one
  // From the minimum code size to the end of the sub-blocks. Both are 0 for the frame that stands
  // in when a file has no image.
  uint64_t data_start = 0;
  uint64_t data_end = 0;
  GifDisposal disposal = GifDisposal::kUnspecified;
  uint16_t delay = 0;
  std::optional<uint8_t> transparent_index;
};

struct GifFile {
  uint32_t width = 0;
  uint32_t height = 0;
  uint8_t background_index = 0;
  Bytes color_table;
  // Some transfers turn every zero byte into a space.
  bool space_mode = false;
  std::string comment;
  std::vector<GifFrame> frames;

  ByteSpan ColorTableOf(const GifFrame& frame) const {
    return frame.color_table.empty() ? color_table : frame.color_table;
  }
  bool IsCoveredBy(const GifFrame& frame) const {
    return frame.left == 0 && frame.top == 0 && frame.width >= width && frame.height >= height;
  }
};

bool Gif_HasSignature(CStream& stream);

// Lists the frames; damage behind the first one only ends the list.
ErrCode Gif_Parse(CStream& stream, GifFile* file);

// The frame's minimum code size, followed by its sub-blocks without their sizes.
ErrCode Gif_ReadImageData(CStream& stream, const GifFile& file, const GifFrame& frame, Bytes* data);
