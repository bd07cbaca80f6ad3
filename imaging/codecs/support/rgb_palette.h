#pragma once

#include <algorithm>

#include "imaging/core/image_types.h"

// Colour tables of three bytes an entry: red, green, blue.

inline void Codec_ReadRgbPalette(ByteSpan table, std::span<PaletteEntry> palette) {
  for (size_t i = 0; i < std::min(table.size() / 3, palette.size()); ++i) {
    palette[i] = PaletteEntry::Rgb(table[3 * i], table[3 * i + 1], table[3 * i + 2]);
  }
}

inline void Codec_AppendRgbPalette(std::span<const PaletteEntry> palette, Bytes* out) {
  for (const PaletteEntry& entry : palette) {
    out->insert(out->end(), {entry.red, entry.green, entry.blue});
  }
}
