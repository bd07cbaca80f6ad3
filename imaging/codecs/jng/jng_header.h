#pragma once

#include "imaging/core/codec.h"

inline constexpr uint32_t kChunkJngHeader = FourCC("JHDR");
inline constexpr uint32_t kChunkJpegData = FourCC("JDAT");
inline constexpr uint32_t kChunkJpegAlpha = FourCC("JDAA");
inline constexpr uint32_t kChunkOldJpegAlpha = FourCC("JdAA");

inline constexpr uint32_t kPropJngAlphaType = FourCC("ATYP");
inline constexpr uint32_t kPropJngAlphaQuality = FourCC("AJQV");

// The PNG types are in the order of their depths: 2 ^ value bits.
enum class JngAlphaType : int32_t { kPng1, kPng2, kPng4, kPng8, kPng16, kJpeg };

struct JngHeader {
  static std::optional<JngHeader> Parse(ByteSpan data);
  // Empty for an image type that the format cannot hold.
  static std::optional<JngHeader> ForWriting(const CodecPageInfo& page);
  Bytes Serialize() const;

  CodecImageType ImageType() const;
  PagePixelType PixelType() const;
  size_t ColorBytes() const { return color ? 3 : 1; }
  size_t PixelBytes() const { return ColorBytes() + alpha; }
  uint32_t AlphaDepth() const {
    return alpha_type == JngAlphaType::kJpeg ? 8 : 1u << static_cast<int>(alpha_type);
  }

  uint32_t width = 0;
  uint32_t height = 0;
  bool color = false;
  bool alpha = false;
  uint8_t precision = 8;
  bool progressive = false;
  JngAlphaType alpha_type = JngAlphaType::kPng8;
};
