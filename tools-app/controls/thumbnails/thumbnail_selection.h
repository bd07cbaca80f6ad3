#pragma once

#include <set>

#include "tools-app/controls/thumbnails/thumbnail_layout.h"

// A document, or one of its pages, by position.
struct ThumbnailPlace {
  bool IsValid() const { return document >= 0; }
  bool IsPage() const { return page >= 0; }
  bool operator==(const ThumbnailPlace&) const = default;

  int document = -1;
  int page = -1;
};

struct ThumbnailDropTarget : ThumbnailPlace {
  bool operator==(const ThumbnailDropTarget&) const = default;

  bool after = false;
};

// Either some documents or some pages of one document. It holds positions, not items: one page
// may stand in the list several times.
class CThumbnailSelection {
 public:
  enum class Mode { kReplace, kToggle, kExtend };
  // Shift extends, else Ctrl toggles.
  static Mode ModeOfKeys(bool shift, bool control) {
    return shift ? Mode::kExtend : control ? Mode::kToggle : Mode::kReplace;
  }

  // What a navigation key asks for.
  struct KeyAction {
    ThumbnailPlace select = {};  // a page shows only once its document is expanded
    int collapse = -1;
  };

  bool IsEmpty() const { return indexes_.empty(); }
  bool HasPages() const { return !IsEmpty() && document_ >= 0; }
  // The document of the selected pages.
  int Document() const { return document_; }
  const std::set<int>& Indexes() const { return indexes_; }
  int First() const { return *indexes_.begin(); }
  int Last() const { return *indexes_.rbegin(); }
  bool Contains(ThumbnailPlace place) const;

  void Clear() { *this = {}; }
  void Select(ThumbnailPlace place, Mode mode = Mode::kReplace);
  // Leaves the anchor alone, and drops what cannot be selected together with the place.
  void Add(ThumbnailPlace place);
  // Within one group pages are added; across groups the documents are selected.
  void SelectInBand(const CThumbnailLayout& layout, const RECT& band);

  KeyAction ActionForKey(const CThumbnailLayout& layout, UINT key) const;
  // No target where dropping the selection would change nothing.
  ThumbnailDropTarget FindDropTarget(const CThumbnailLayout& layout, POINT point) const;

 private:
  ThumbnailPlace PageForKey(const CThumbnailLayout& layout, UINT key) const;

  int document_ = -1;  // -1 while the indexes are those of documents
  std::set<int> indexes_;
  int anchor_ = -1;
};
