#include "imaging/core/missing_rows.h"

#include <algorithm>

namespace {

uint32_t Lightness(const PaletteEntry& entry) {
  return uint32_t{entry.red} + entry.green + entry.blue;
}

uint8_t BlankIndex(CodecPageInfo* page) {
  const uint32_t capacity = 1u << Img_BitsPerPixel(page->pixel_type);
  const uint32_t used = page->colors_used == 0 ? capacity : std::min(page->colors_used, capacity);
  if (page->transparent_color < used) return static_cast<uint8_t>(page->transparent_color);
  const auto entries = std::span(page->palette).first(used);
  const auto lightest = std::ranges::max_element(entries, {}, Lightness);
  if (Lightness(*lightest) == 3 * 255 || used == capacity) {
    return static_cast<uint8_t>(lightest - entries.begin());
  }
  page->palette[used] = kPaletteWhite;
  page->colors_used = used + 1;
  return static_cast<uint8_t>(used);
}

// One pixel's bytes, or for one bit a pixel eight of them.
Bytes BlankPixel(CodecPageInfo* page) {
  switch (page->pixel_type) {
    case PagePixelType::kIndexed1:
      return {static_cast<uint8_t>(BlankIndex(page) ? 0xFF : 0)};
    case PagePixelType::kIndexed8:
      return {BlankIndex(page)};
    case PagePixelType::kGray8:
      return {0xFF};
    case PagePixelType::kGrayAlpha16:
      return {0xFF, 0};
    case PagePixelType::kRgb24:
      return {0xFF, 0xFF, 0xFF};
    case PagePixelType::kRgba32:
      return {0xFF, 0xFF, 0xFF, 0};
    default:
      return {};
  }
}

}  // namespace

void Img_BlankMissingRows(CodecPageInfo* page) {
  CFrameBuffer* rows = page->rows;
  const RowSpan missing = page->missing_rows;
  if (!rows || missing.count == 0 || missing.first >= rows->Height()) return;
  const Bytes pixel = BlankPixel(page);
  if (pixel.empty()) return;
  const uint32_t end = missing.first + std::min(missing.count, rows->Height() - missing.first);
  for (uint32_t y = missing.first; y < end; ++y) {
    const MutableByteSpan row = rows->Row(y);
    for (size_t i = 0; i < row.size(); ++i) row[i] = pixel[i % pixel.size()];
  }
}
