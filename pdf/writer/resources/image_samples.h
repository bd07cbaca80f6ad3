#pragma once

#include "imaging/core/iqv_types.h"

enum class PdfSampleLayout { kIndexed1, kIndexed4, kIndexed8, kGray8, kBgr24 };

// A picture in the smallest layout that holds it. Rows are padded to whole bytes.
struct PdfImageSamples {
  PdfSampleLayout layout = PdfSampleLayout::kBgr24;
  std::vector<PaletteEntry> palette;  // of the indexed layouts
  Bytes data;
};

struct PdfSampleRules {
  bool allow_one_bit = true;
  bool allow_four_bit_gray = false;
  bool stencil = false;  // black becomes bit 0
};

// Alpha is flattened, on the page itself.
ErrCode Wrt_ConvertImagePixels(CImagePage* page, const PdfSampleRules& rules,
                               PdfImageSamples* samples);

constexpr bool Wrt_IsGrayEntry(const PaletteEntry& entry) {
  return entry.red == entry.green && entry.green == entry.blue;
}
