#pragma once

// For the formats whose pages are either gray or true colour.

#include <algorithm>

#include "imaging/codecs/support/format_errors.h"
#include "imaging/coders/jpeg/jpeg_types.h"
#include "imaging/coders/row_callbacks.h"
#include "imaging/core/codec.h"

inline void Codec_SetGrayOrRgb(bool color, CodecPageInfo* page) {
  page->pixel_type = color ? PagePixelType::kRgb24 : PagePixelType::kGray8;
  page->colors_used = color ? 0 : page->palette.size();
  for (uint32_t i = 0; i < page->colors_used; ++i) page->palette[i] = PaletteEntry::Gray(i);
}

inline std::vector<std::pair<PagePixelType, CodecImageType>> Codec_GrayOrRgbTypes() {
  using enum PagePixelType;
  constexpr CodecImageType kGray = CodecImageType::kGray8;
  constexpr CodecImageType kRgb = CodecImageType::kRgb8;
  return {{kIndexed1, kRgb},     {kIndexed8, kRgb}, {kGray8, kGray},
          {kGrayAlpha16, kGray}, {kRgb24, kRgb},    {kRgba32, kRgb}};
}

// The JPEG encoder takes sides of up to kJpegMostSide pixels.
inline ErrCode Codec_CheckJpegSides(const CodecPageInfo& page) {
  if (page.width <= kJpegMostSide && page.height <= kJpegMostSide) return kOk;
  return Codec_TooLarge(
      page.width, page.height,
      Str_FormatA("the %u x %u pixels that JPEG compression holds", kJpegMostSide, kJpegMostSide));
}

// A percentage option: 0 or absent gives the default.
inline int Codec_GetPercent(const CPropSet& options, uint32_t id, int fallback) {
  const int value = options.GetInt(id).value_or(0);
  return value <= 0 ? fallback : std::min(value, 100);
}

// These connect a coder to a page, and step a progress that the caller has begun once a row.

// The rows that the coder does not give, from the top, are the page's missing rows.
inline CoderRowSink Codec_StoreRows(CodecPageInfo* page, CProgress& progress) {
  page->missing_rows = RowSpan::Beyond(0, page->height);
  return [page, &progress](uint32_t y, ByteSpan row) {
    CFrameBuffer* rows = page->rows;
    if (y >= rows->Height() || row.size() != rows->RowBytes()) return kErrFormatArgument;
    std::ranges::copy(row, rows->Row(y).begin());
    page->missing_rows = RowSpan::Beyond(y + 1, page->height);
    return progress.Step() ? kOk : kErrFormatCancelled;
  };
}

inline CoderRowSource Codec_FetchRows(CodecWritePage& page, CProgress& progress) {
  return [&page, &progress](MutableByteSpan row) {
    return progress.Step() ? page.next_row(row) : kErrFormatCancelled;
  };
}
