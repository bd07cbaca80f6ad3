#pragma once

#include "imaging/core/iqv_types.h"

// kCmyk32 is JPEG data of four inks that goes in as it is; no samples are laid out so.
enum class PdfSampleLayout { kIndexed1, kIndexed4, kIndexed8, kGray8, kBgr24, kCmyk32 };

// A picture in the smallest layout that holds it. Rows are padded to whole bytes.
struct PdfImageSamples {
  PdfSampleLayout layout = PdfSampleLayout::kBgr24;
  std::vector<PaletteEntry> palette;  // of the indexed layouts
  Bytes data;
  ByteSpan borrowed;  // the page's own rows in place of `data`, while the page lives unchanged

  ByteSpan Pixels() const { return borrowed.empty() ? ByteSpan(data) : borrowed; }
};

struct PdfSampleRules {
  // Samples packed below a byte; some readers ignore a colour key on packed indexes.
  bool allow_packed = true;
  bool allow_four_bit_gray = false;
  bool stencil = false;        // black becomes bit 0
  bool borrow_colors = false;  // 24-bit colour rows without gaps are not copied
};

// Alpha is flattened, on the page itself.
ErrCode Wrt_ConvertImagePixels(CImagePage* page, const PdfSampleRules& rules,
                               PdfImageSamples* samples);

constexpr bool Wrt_IsGrayEntry(const PaletteEntry& entry) {
  return entry.red == entry.green && entry.green == entry.blue;
}
