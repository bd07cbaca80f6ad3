#pragma once

#include "imaging/core/codec.h"

// The records of a Targa file.

enum class TgaKind : uint8_t { kColorMapped = 1, kTrueColor = 2, kGray = 3 };

inline constexpr uint8_t kTgaRepeatPacket = 0x80;
inline constexpr size_t kTgaLongestPacket = 128;

struct TgaHeader {
  static constexpr size_t kSize = 18;

  // Empty unless the stream starts with a plausible header.
  static std::optional<TgaHeader> Read(CStream& stream);
  void AppendTo(Bytes* out) const;

  size_t PixelBytes() const { return (depth + 7u) / 8; }
  size_t MapEntryBytes() const { return (map_depth + 7u) / 8; }
  uint64_t MapOffset() const { return kSize + id_length; }
  uint64_t PixelsOffset() const { return MapOffset() + map_length * MapEntryBytes(); }

  uint8_t id_length = 0;
  TgaKind kind = TgaKind::kTrueColor;
  bool run_length = false;
  uint16_t map_first = 0;
  uint16_t map_length = 0;  // 0 without a colour map
  uint8_t map_depth = 0;
  uint16_t origin_x = 0;
  uint16_t origin_y = 0;
  uint16_t width = 0;
  uint16_t height = 0;
  uint8_t depth = 0;
  uint8_t alpha_bits = 0;
  bool right_to_left = false;
  bool top_to_bottom = false;
};

// The offset of the extension area (0 for none), or nothing for a file of version 1.
std::optional<uint32_t> Tga_ReadFooter(CStream& stream);

// Gives the page the texts and the key colour, and clears `has_alpha` when the area says that the
// attribute bits are something else. False when the area is damaged.
bool Tga_ReadExtension(CStream& stream, uint32_t offset, CodecPageInfo* page, bool* has_alpha);

// The extension area, which will stand at `offset`, and the footer.
Bytes Tga_MakeTrailer(const CodecPageInfo& page, bool has_alpha, uint32_t offset);
