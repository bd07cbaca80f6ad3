#include "pdf/writer/watermark/placement.h"

#include <algorithm>

namespace {

// From the page as it is shown, with the origin at its lower left corner, to default user space.
CPdfWriterMatrix ShownToUserSpace(const PdfwRect& crop, int quarter_turns) {
  switch (quarter_turns) {
    case 1:
      return {0, 1, -1, 0, crop.right, crop.bottom};
    case 2:
      return {-1, 0, 0, -1, crop.right, crop.top};
    case 3:
      return {0, -1, 1, 0, crop.left, crop.top};
    default:
      return {1, 0, 0, 1, crop.left, crop.bottom};
  }
}

PdfwRect PlacementIn(const WatermarkRecord& record, PdfwSize size, PdfwSize page) {
  const bool keeps_ratio = record.keep_proportions || record.kind == PdfwWatermarkKind::kText;
  if (Wrt_FitsPage(record)) size = keeps_ratio ? Geo_FitSize(size, page) : page;
  double left = (page.width - size.width) / 2;
  double bottom = (page.height - size.height) / 2;
  if (!Wrt_FitsPage(record)) {
    const uint32_t horizontal = record.alignment & kPdfwAlignHorizontalMask;
    const uint32_t vertical = record.alignment & kPdfwAlignVerticalMask;
    if (horizontal != kPdfwAlignCenter) left = horizontal == kPdfwAlignRight ? 2 * left : 0;
    if (vertical != kPdfwAlignMiddle) bottom = vertical == kPdfwAlignBottom ? 0 : 2 * bottom;
    left += record.offset_x;
    bottom -= record.offset_y;
  }
  return {left, bottom + size.height, left + size.width, bottom};
}

}  // namespace

bool Wrt_HasAutomaticSize(const WatermarkRecord& record) {
  if (record.kind == PdfwWatermarkKind::kText) return record.text_size == 0;
  return record.image_width == 0 || record.image_height == 0;
}

bool Wrt_FitsPage(const WatermarkRecord& record) {
  return record.alignment & kPdfwAlignFit || Wrt_HasAutomaticSize(record);
}

bool Wrt_IsPageSelected(const WatermarkRecord& record, size_t index, size_t page_count) {
  switch (record.page_set) {
    case PdfwPageSet::kAll:
      return true;
    case PdfwPageSet::kFirst:
      return index == 0;
    case PdfwPageSet::kLast:
      return index + 1 == page_count;
    case PdfwPageSet::kEven:
      return index % 2 == 1;
    case PdfwPageSet::kOdd:
      return index % 2 == 0;
    case PdfwPageSet::kRanges:
      break;
  }
  return record.ranges.empty() ||
         std::ranges::any_of(record.ranges, [index](const PdfwPageRange& range) {
           return range.first <= index && index <= range.last;
         });
}

CPdfWriterMatrix Wrt_PlaceWatermark(const WatermarkRecord& record, PdfwSize form,
                                    const PdfwRect& crop, int quarter_turns) {
  quarter_turns = record.alignment & kPdfwAlignUpright ? (quarter_turns + 4) % 4 : 0;
  PdfwSize shown{crop.Width(), crop.Height()};
  if (quarter_turns % 2 == 1) std::swap(shown.width, shown.height);
  return Geo_MapOnto(form, PlacementIn(record, form, shown))
      .Concat(ShownToUserSpace(crop, quarter_turns));
}
