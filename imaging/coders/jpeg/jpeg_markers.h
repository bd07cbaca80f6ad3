#pragma once

#include <optional>

#include "base/types.h"

// Each follows a 0xFF byte.
enum class JpegMarker : uint8_t {
  kBaselineFrame = 0xC0,
  kExtendedFrame = 0xC1,
  kProgressiveFrame = 0xC2,
  kHuffmanTable = 0xC4,
  kExtendedArithmeticFrame = 0xC9,
  kProgressiveArithmeticFrame = 0xCA,
  kFirstRestart = 0xD0,
  kStartOfImage = 0xD8,
  kEndOfImage = 0xD9,
  kStartOfScan = 0xDA,
  kQuantisationTable = 0xDB,
  kRestartInterval = 0xDD,
  kApplication1 = 0xE1,  // Exif, among others
};

inline constexpr uint8_t kJpegMarkerPrefix = 0xFF;

struct JpegSegment {
  JpegMarker marker;
  size_t offset;  // of the content, behind the length
  size_t size;
};

// The first complete segment with one of these markers, up to and including the first scan
// header. Like the library, this passes over stray bytes between segments.
std::optional<JpegSegment> Codec_JpegFindSegment(ByteSpan data,
                                                 std::span<const JpegMarker> markers);

// The Orientation of the Exif data of the header (1 to 8), and 1 where it gives none.
uint32_t Codec_JpegExifOrientation(ByteSpan data);
