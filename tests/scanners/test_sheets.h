#pragma once

#include "base/types.h"

inline constexpr int kSheetWidth = 45;
inline constexpr int kSheetHeight = 30;

// 0x00BBGGRR, with y from the top.
constexpr uint32_t SheetColor(int bits, int x, int y) {
  if (bits == 1) return (x / 3 + y) % 2 ? 0xFFFFFF : 0;
  return bits == 8 ? (x * 5 + y) * 0x010101 : x * 5 | y * 8 << 8 | 0x40 << 16;
}

// A packed bitmap of 1, 8 or 24 bits with these colours.
Bytes MakeSheet(int bits, bool top_down = false);
