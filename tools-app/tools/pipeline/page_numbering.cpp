#include "tools-app/tools/pipeline/page_numbering.h"

#include <set>

#include "base/checked_math.h"
#include "base/text/format.h"
#include "tools-app/settings/app_errors.h"

#include "tools-app/model/items/drawing_item.h"
#include "tools-app/model/items/named_entry_node.h"
#include "tools-app/model/items/page_node.h"
#include "tools-app/model/items/text_source.h"
#include "tools-app/model/text/name_macros.h"

namespace {

constexpr double kLineHeight = 1.2;

// The visible part of a page as the reader sees it, with the origin at its bottom left.
struct PageFrame {
  CPdfWriterMatrix to_page;
  double width;
  double height;
};

PageFrame GetPageFrame(const PageRecord& record) {
  const PdfwRect &crop = record.crop_box, &media = record.media_box;
  const PdfwRect area = {std::max(crop.left, media.left), std::min(crop.top, media.top),
                         std::min(crop.right, media.right), std::max(crop.bottom, media.bottom)};
  switch ((record.rotation / 90 % 4 + 4) % 4) {
    case 1:
      return {{0, 1, -1, 0, area.right, area.bottom}, area.Height(), area.Width()};
    case 2:
      return {{-1, 0, 0, -1, area.right, area.top}, area.Width(), area.Height()};
    case 3:
      return {{0, -1, 1, 0, area.left, area.top}, area.Height(), area.Width()};
    default:
      return {{1, 0, 0, 1, area.left, area.bottom}, area.Width(), area.Height()};
  }
}

NumberingEraser::ExactPlace PlaceEraser(const CNumberingSettings& numbering, const PageFrame& frame,
                                        const PdfwRect& line) {
  if (numbering.eraser.place_mode != EraserPlaceMode::kAuto) return numbering.eraser.exact_place;
  const NumberingEraser::AutoPlace& wanted = numbering.eraser.auto_place;
  NumberingEraser::ExactPlace place = {wanted.left, frame.height - wanted.top, wanted.width,
                                       wanted.height};
  if (numbering.align == TextAlign::kRight) {
    place.left = wanted.width != 0 ? std::max(0.0, frame.width - wanted.width) : 0;
    if (wanted.width == 0) place.width = frame.width - wanted.right;
  } else if (wanted.width == 0) {
    place.width = frame.width - place.left;
  }
  if (numbering.position == NumberingPosition::kTop) {
    if (wanted.height == 0) place.height = place.top - line.bottom;
  } else {
    place.top = wanted.height != 0 ? wanted.bottom + wanted.height : line.top;
    place.height = place.top - wanted.bottom;
  }
  return place;
}

void AddEraser(CDocumentItem& target, CPageNode& page, const CNumberingSettings& numbering,
               const PageFrame& frame, const PdfwRect& line) {
  const NumberingEraser::ExactPlace place = PlaceEraser(numbering, frame, line);
  const PdfwRect box = {std::max(0.0, place.left), std::min(frame.height, place.top),
                        std::min(frame.width, place.left + place.width),
                        std::max(0.0, place.top - place.height)};
  if (box.Width() <= 0 || box.Height() <= 0) return;
  CDrawingItem* eraser = Tool_GetDrawingList(target).AddNew<CDrawingItem>();
  eraser->SetFlags(kItemRemoved);
  eraser->AddColour(numbering.eraser.color);
  eraser->AddRectangle(box);
  eraser->AddFillPath(true, false, false);
  page.AddLink(eraser, frame.to_page);
}

PdfwRect PlaceLine(const CNumberingSettings& numbering, const PageFrame& frame) {
  const double height = kLineHeight * numbering.style.size;
  const double top = numbering.position == NumberingPosition::kTop
                         ? frame.height - numbering.offsets.top
                         : numbering.offsets.bottom + height;
  double left = 0;
  if (numbering.align == TextAlign::kLeft) left = numbering.offsets.left;
  if (numbering.align == TextAlign::kCenter) left = numbering.center_offset;
  if (numbering.align == TextAlign::kRight) left = -numbering.offsets.right;
  return {left, top, left + frame.width, top - height};
}

}  // namespace

ErrCode Tool_CheckNumberedPages(CDocumentItem& target, const CNumberingSettings& numbering) {
  // An empty text was refused where it was read.
  if (!numbering.enable || numbering.text.empty() ||
      numbering.ranges_kind != PageRangeKind::kExactly)
    return kOk;
  if (numbering.ranges_text.empty()) return kWarnAppNoRangesToNumber;
  const size_t count = Tool_GetPageList(target).All<CPageNode>().size();
  CPageSelection selection;
  selection.Parse(numbering.ranges_text, ClampCast<uint32_t>(count));
  return count == 0 || !selection.ListPages(ClampCast<uint32_t>(count)).empty()
             ? kOk
             : kWarnAppNoPageToNumber;
}

WString Tool_FindNumberedPagesPastEnd(CDocumentItem& target, const CNumberingSettings& numbering) {
  if (!numbering.enable || numbering.text.empty() ||
      numbering.ranges_kind != PageRangeKind::kExactly)
    return {};
  const int32_t count = ClampCast<int32_t>(Tool_GetPageList(target).All<CPageNode>().size());
  CPageSelection selection;
  selection.Parse(numbering.ranges_text);
  WString past;
  for (const PageSpan& span : selection.GetSpans()) {
    // An open range runs to the last page, whatever that is.
    const bool is_open = span.last == INT32_MAX - 1;
    if (span.last < count || (is_open && span.first < count)) continue;
    const int32_t first = std::max(span.first, count);
    past += Str_Format(past.empty() ? W("%d") : W(", %d"), first + 1);
    if (is_open) past += W("-");
    if (!is_open && span.last != first) past += Str_Format(W("-%d"), span.last + 1);
  }
  return past;
}

bool Tool_PlacePageNumbers(CDocumentItem& target, const CNumberingSettings& numbering) {
  if (!numbering.enable || numbering.text.empty()) return false;
  const std::vector<CPageNode*> pages = Tool_GetPageList(target).All<CPageNode>();
  CPageSelection selection(numbering.ranges_kind == PageRangeKind::kNone ? PageRangeKind::kAll
                                                                         : numbering.ranges_kind);
  if (numbering.ranges_kind == PageRangeKind::kExactly)
    selection.Parse(numbering.ranges_text, pages.size());
  CNameMacros macros(kMacrosForNumbering);
  macros.Parse(numbering.text);
  macros.SetPageCount(pages.size());
  CTextStyle style = numbering.style;
  style.align = numbering.align;
  style.font = CNamedKeyList::FindOrAdd(Tool_GetFontList(target), numbering.font);

  bool placed = false;
  const std::vector<uint32_t> selected = selection.ListPages(pages.size());
  for (const uint32_t index : std::set(selected.begin(), selected.end())) {
    const PageFrame frame = GetPageFrame(pages[index]->record);
    if (frame.width <= 0 || frame.height <= 0) continue;
    placed = true;
    const PdfwRect line = PlaceLine(numbering, frame);
    if (numbering.eraser.enable) AddEraser(target, *pages[index], numbering, frame, line);
    if (index == 0 && !numbering.show_on_first) continue;

    CTextSource* number = Tool_GetTextItemList(target).AddNew<CTextSource>();
    number->SetFlags(kItemRemoved);
    macros.SetPageNumber(static_cast<int32_t>(index + numbering.start_at));
    number->SetText(macros.Expand());
    number->style = style;
    number->width = line.Width();
    number->height = line.Height();
    pages[index]->AddLink(number,
                          CPdfWriterMatrix{.e = line.left, .f = line.top}.Concat(frame.to_page));
  }
  return placed;
}
