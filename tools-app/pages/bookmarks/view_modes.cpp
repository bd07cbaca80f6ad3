#include "tools-app/pages/bookmarks/view_modes.h"

#include <algorithm>
#include <cmath>

#include "tools-app/model/items/page_node.h"

namespace {

using enum OutlineDestKind;

constexpr uint32_t kLeft = 1u << kViewLeft;
constexpr uint32_t kTop = 1u << kViewTop;
constexpr uint32_t kZoom = 1u << kViewZoom;
constexpr uint32_t kAllInherited = kOutlineLeftUnset | kOutlineTopUnset | kOutlineZoomUnset;

constexpr ViewMode kViewModes[] = {
    {L"Fit Page", kFit},
    {L"Fit Vertically", kFitV, kLeft},
    {L"Fit Horizontally", kFitH, kTop},
    {L"Fit in Bounding", kFitB},
    {L"Fit Vertically in Bounding", kFitBV, kLeft},
    {L"Fit Horizontally in Bounding", kFitBH, kTop},
    {L"Fit to Rectangle", kFitR, kLeft | kTop | 1u << kViewRight | 1u << kViewBottom},
    {L"Actual Size", kXyz, 0, 0, true},
    {L"Fully Inherit", kXyz, 0, kAllInherited},
    {L"Inherit Zoom", kXyz, kLeft | kTop, kOutlineZoomUnset},
    {L"Preserve Left", kXyz, kLeft, kOutlineTopUnset | kOutlineZoomUnset},
    {L"Preserve Top", kXyz, kTop, kOutlineLeftUnset | kOutlineZoomUnset},
    {L"Preserve Zoom", kXyz, kZoom, kOutlineLeftUnset | kOutlineTopUnset},
    {L"Custom", kXyz, kLeft | kTop | kZoom},
};
constexpr int kCustomIndex = std::ssize(kViewModes) - 1;

}  // namespace

std::span<const ViewMode> Ui_GetViewModes() { return kViewModes; }

int Ui_GetViewModeIndex(const BookmarkDestination& destination) {
  auto kind = static_cast<OutlineDestKind>(destination.type);
  if (kind == kPage || kind == kTopOnly) kind = kXyz;
  const uint32_t inherited = kind == kXyz ? destination.flags & kAllInherited : 0;
  for (int i = 0; i < kCustomIndex; ++i) {
    const ViewMode& mode = kViewModes[i];
    if (mode.kind == kind && mode.inherited == inherited && !mode.actual_size) return i;
  }
  return kind == kXyz ? kCustomIndex : -1;
}

std::optional<PageExtent> Ui_GetPageExtent(CDocumentItem* document, int32_t page) {
  if (!document || page < 0 || page >= std::ssize(Tool_GetPageList(*document))) return std::nullopt;
  const PageRecord& record = Tool_GetPageList(*document).GetResolved(page)->As<CPageNode>()->record;
  const PdfwRect& box = record.media_box;
  const PdfwRect& crop = record.crop_box.IsFlat() ? box : record.crop_box;
  return PageExtent{std::abs(box.Width()),
                    std::abs(box.Height()),
                    std::max(std::min(box.left, box.right), std::min(crop.left, crop.right)),
                    std::min(std::max(box.top, box.bottom), std::max(crop.top, crop.bottom)),
                    std::min(std::max(box.left, box.right), std::max(crop.left, crop.right)),
                    std::max(std::min(box.top, box.bottom), std::min(crop.top, crop.bottom)),
                    (record.rotation % 360 + 360) % 360 / 90 * 90};
}

void Ui_PointAtShownTop(const PageExtent& page, BookmarkDestination* destination, bool top_follows,
                        bool left_follows) {
  // The corner of the unturned page that a turn brings to the top left.
  const bool left_edge_up = page.rotation == 0 || page.rotation == 90;
  const bool top_edge_up = page.rotation == 0 || page.rotation == 270;
  const double x = left_edge_up ? page.left : page.right;
  const double y = top_edge_up ? page.top : page.bottom;
  auto& coordinates = destination->coordinates;
  auto kind = static_cast<OutlineDestKind>(destination->type);
  const bool gives_left = kind == kFitV || kind == kFitBV || kind == kFitR ||
                          (kind == kXyz && !(destination->flags & kOutlineLeftUnset));
  if (gives_left) {
    // The user sees and gives both in the unturned page's terms, so whatever the turn, each that
    // follows the page takes the corner's, and each that the user gave stays as given.
    if (top_follows) coordinates[kViewTop] = y;
    if (left_follows) coordinates[kViewLeft] = x;
    return;
  }
  if (!top_follows) return;
  if (page.rotation % 180 == 0) {
    coordinates[kViewTop] = y;
    return;
  }
  if (kind == kFitH || kind == kFitBH) {
    destination->type = static_cast<int32_t>(kind == kFitH ? kFitV : kFitBV);
  } else if (kind == kTopOnly || kind == kXyz) {
    destination->type = static_cast<int32_t>(kXyz);
    destination->flags = (destination->flags & ~kOutlineLeftUnset) | kOutlineTopUnset |
                         (kind == kTopOnly ? uint32_t{kOutlineZoomUnset} : 0u);
  }
  coordinates[kViewLeft] = x;
}

BookmarkDestination Ui_ReadDestination(const ViewMode& mode, const BookmarkDestination& values,
                                       const std::optional<PageExtent>& page, bool top_follows,
                                       bool left_follows) {
  BookmarkDestination result{static_cast<int32_t>(mode.kind), mode.inherited, values.page};
  for (const ViewValue value : {kViewLeft, kViewTop, kViewRight, kViewBottom}) {
    if (mode.Uses(value)) result.coordinates[value] = values.coordinates[value];
  }
  result.zoom = mode.actual_size ? 1 : mode.Uses(kViewZoom) ? values.zoom : 0;
  if (page) {
    Ui_PointAtShownTop(*page, &result, top_follows || mode.actual_size,
                       left_follows || mode.actual_size);
  }
  return result;
}
