#pragma once

#include "pdf/edit/pdfe_outlines.h"
#include "tools-app/model/items/bookmark_item.h"
#include "tools-app/model/items/document_item.h"

// The values of a destination. The first four are the indexes of its coordinates.
enum ViewValue : size_t { kViewLeft, kViewTop, kViewRight, kViewBottom, kViewZoom };

// A way to show a bookmark's page, as the user chooses it.
struct ViewMode {
  bool Uses(ViewValue value) const { return values & (1u << value); }

  const wchar_t* name;  // English
  OutlineDestKind kind;
  uint32_t values = 0;     // a bit for each that the user gives
  uint32_t inherited = 0;  // OutlineDestFlags
  bool actual_size = false;
};

std::span<const ViewMode> Ui_GetViewModes();
// -1 for a destination that none of them describes.
int Ui_GetViewModeIndex(const BookmarkDestination& destination);

inline bool Ui_IsWebLink(const BookmarkDestination& destination) {
  return destination.flags & BookmarkDestination::kUsesText;
}

struct PageExtent {
  double width = 0;
  double height = 0;
  // The top left corner of what is shown of the page, where its box need not start at 0 0, before
  // the page is turned.
  double left = 0;
  double top = 0;
  // The opposite corner, and the page's turn clockwise: 0, 90, 180 or 270.
  double right = 0;
  double bottom = 0;
  int32_t rotation = 0;
};

// In points; empty for a page that the document does not have.
std::optional<PageExtent> Ui_GetPageExtent(CDocumentItem* document, int32_t page);

// Points the destination's top, for the views that give one, at the top of the page as it is
// shown once turned. On a page turned a quarter, what runs from the shown top down is the page's
// x axis, so there a view that gives only a top gives a left in its place, and a view that fits
// the width (FitH, FitBH) becomes the one that fits the page's height (FitV, FitBV), which is the
// width as shown. A view that gives a left as well is given as the dialog shows it, in the unturned
// page's coordinates: there `top_follows` and `left_follows` each set one to the page's shown top
// left corner, whichever way it is turned, and leave the other as given.
void Ui_PointAtShownTop(const PageExtent& page, BookmarkDestination* destination,
                        bool top_follows = true, bool left_follows = false);

// The destination that `mode` makes of the values the user gave. Given `page`, those of its top and
// left that follow the page are those of the page's top left corner as it is shown once turned, as
// a generated bookmark's are; "Actual Size", which the user gives neither for, follows in both.
BookmarkDestination Ui_ReadDestination(const ViewMode& mode, const BookmarkDestination& values,
                                       const std::optional<PageExtent>& page, bool top_follows,
                                       bool left_follows);
