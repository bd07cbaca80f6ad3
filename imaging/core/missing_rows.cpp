#include "imaging/core/missing_rows.h"

#include <algorithm>
#include <optional>

namespace {

uint32_t Lightness(const PaletteEntry& entry) {
  return uint32_t{entry.red} + entry.green + entry.blue;
}

// Empty for a full palette without white.
std::optional<uint8_t> BlankIndex(CodecPageInfo* page) {
  const uint32_t capacity = 1u << Img_BitsPerPixel(page->pixel_type);
  const uint32_t used = page->colors_used == 0 ? capacity : std::min(page->colors_used, capacity);
  if (page->transparent_color < used) return static_cast<uint8_t>(page->transparent_color);
  const auto entries = std::span(page->palette).first(used);
  const auto white = std::ranges::find(entries, 3 * 255u, Lightness);
  if (white != entries.end()) return static_cast<uint8_t>(white - entries.begin());
  if (used == capacity) return std::nullopt;
  page->palette[used] = kPaletteWhite;
  page->colors_used = used + 1;
  return static_cast<uint8_t>(used);
}

// Gives an indexed page the colours of its indexes, so that it can hold white.
bool ExpandToColor(CodecPageInfo* page) {
  CFrameBuffer& rows = *page->rows;
  const uint32_t bits = rows.BitsPerPixel();
  CFrameBuffer color;
  if (Err_Failed(color.Create(rows.Width(), rows.Height(), 24))) return false;
  for (uint32_t y = 0; y < rows.Height(); ++y) {
    const ByteSpan from = rows.Row(y);
    const MutableByteSpan to = color.Row(y);
    for (uint32_t x = 0; x < rows.Width(); ++x) {
      const uint32_t index = bits == 8 ? from[x] : from[x / 8] >> (7 - x % 8) & 1;
      const PaletteEntry entry = page->palette[index];
      to[3 * x] = entry.blue;
      to[3 * x + 1] = entry.green;
      to[3 * x + 2] = entry.red;
    }
  }
  rows = std::move(color);
  page->pixel_type = PagePixelType::kRgb24;
  page->colors_used = 0;
  page->transparent_color = kImgNoColor;
  return true;
}

// One pixel's bytes, or for one bit a pixel eight of them.
Bytes BlankPixel(CodecPageInfo* page) {
  switch (page->pixel_type) {
    case PagePixelType::kIndexed1:
    case PagePixelType::kIndexed8: {
      const std::optional<uint8_t> index = BlankIndex(page);
      if (!index) return ExpandToColor(page) ? BlankPixel(page) : Bytes{};
      if (page->pixel_type == PagePixelType::kIndexed8) return {*index};
      return {static_cast<uint8_t>(*index ? 0xFF : 0)};
    }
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
