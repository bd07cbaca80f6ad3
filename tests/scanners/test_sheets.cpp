#include "tests/scanners/test_sheets.h"

#include "base/win/windows.h"

Bytes MakeSheet(int bits, bool top_down) {
  constexpr LONG kPixelsPerMetre = 3937;  // 100 dpi
  const BITMAPINFOHEADER header{sizeof(header),
                                kSheetWidth,
                                top_down ? -kSheetHeight : kSheetHeight,
                                1,
                                static_cast<WORD>(bits),
                                BI_RGB,
                                0,
                                kPixelsPerMetre,
                                kPixelsPerMetre};
  Bytes bitmap = ToBytes({reinterpret_cast<const uint8_t*>(&header), sizeof(header)});
  for (int i = 0; bits <= 8 && i < 1 << bits; ++i)
    bitmap.insert(bitmap.end(), 4, bits == 1 ? i * 255 : i);
  for (int i = 0; i < kSheetHeight; ++i) {
    Bytes row((kSheetWidth * bits + 31) / 32 * 4);
    for (int x = 0; x < kSheetWidth; ++x) {
      const uint32_t color = SheetColor(bits, x, top_down ? i : kSheetHeight - 1 - i);
      if (bits == 1) row[x / 8] |= (color & 0x80) >> x % 8;
      for (int k = 0; k < bits / 8; ++k) row[x * bits / 8 + k] = color >> (16 - 8 * k);
    }
    AppendBytes(&bitmap, row);
  }
  return bitmap;
}
