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
  // The top left corner of what is shown of the page, where its box need not start at 0 0.
  double left = 0;
  double top = 0;
};

// In points; empty for a page that the document does not have.
std::optional<PageExtent> Ui_GetPageExtent(CDocumentItem* document, int32_t page);
