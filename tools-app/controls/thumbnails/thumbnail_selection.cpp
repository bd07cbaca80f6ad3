#include "tools-app/controls/thumbnails/thumbnail_selection.h"

#include <algorithm>

namespace {

int IndexOf(ThumbnailPlace place) { return place.IsPage() ? place.page : place.document; }
int HolderOf(ThumbnailPlace place) { return place.IsPage() ? place.document : -1; }

}  // namespace

bool CThumbnailSelection::Contains(ThumbnailPlace place) const {
  return document_ == HolderOf(place) && indexes_.contains(IndexOf(place));
}

void CThumbnailSelection::Add(ThumbnailPlace place) {
  if (document_ != HolderOf(place)) Clear();
  document_ = HolderOf(place);
  indexes_.insert(IndexOf(place));
}

void CThumbnailSelection::Select(ThumbnailPlace place, Mode mode) {
  const int index = IndexOf(place);
  if (mode != Mode::kToggle) indexes_.clear();
  if (Contains(place)) {
    indexes_.erase(index);
  } else {
    Add(place);
  }
  if (mode != Mode::kExtend) anchor_ = index;
  if (anchor_ < 0) return;
  for (int i = std::min(anchor_, index); mode == Mode::kExtend && i <= std::max(anchor_, index);
       ++i) {
    indexes_.insert(i);
  }
}

void CThumbnailSelection::SelectInBand(const CThumbnailLayout& layout, const RECT& band) {
  const int first = layout.FindGroupAt(band.top);
  const int last = layout.FindGroupAt(band.bottom);
  if (first < 0) return;
  if (first == last) {
    if (!HasPages()) Clear();
    for (const int page : layout.PagesInBand(first, band)) Add({first, page});
    return;
  }
  Clear();
  for (int group = first; group < (last < 0 ? layout.Count() : last + 1); ++group) Add({group});
}

ThumbnailPlace CThumbnailSelection::PageForKey(const CThumbnailLayout& layout, UINT key) const {
  const int last_page = layout[document_].pages - 1;
  switch (key) {
    case VK_HOME:
      return {document_, 0};
    case VK_END:
      return {document_, last_page};
    case VK_LEFT:
    case VK_UP: {
      if (First() == 0) return {document_};
      const int step = key == VK_UP ? layout.Columns() : 1;
      return {document_, First() >= step ? First() - step : First()};
    }
    case VK_RIGHT:
    case VK_DOWN:
      if (Last() == last_page) return {document_ + 1 < layout.Count() ? document_ + 1 : -1};
      return {document_, std::min(Last() + (key == VK_DOWN ? layout.Columns() : 1), last_page)};
  }
  return {};
}

CThumbnailSelection::KeyAction CThumbnailSelection::ActionForKey(const CThumbnailLayout& layout,
                                                                 UINT key) const {
  if (IsEmpty()) return {};
  if (HasPages()) return {PageForKey(layout, key)};
  if (indexes_.size() == 1) {
    const bool expanded = layout[First()].expanded;
    if (key == VK_LEFT && expanded) return {.collapse = First()};
    if (key == VK_RIGHT) return expanded ? KeyAction{} : KeyAction{{First(), 0}};
  }
  switch (key) {
    case VK_HOME:
      return {{0}};
    case VK_END:
      return {{layout.Count() - 1}};
    case VK_LEFT:
    case VK_UP:
      return {{std::max(First() - 1, 0)}};
    case VK_RIGHT:
    case VK_DOWN:
      return {{std::min(Last() + 1, layout.Count() - 1)}};
  }
  return {};
}

ThumbnailDropTarget CThumbnailSelection::FindDropTarget(const CThumbnailLayout& layout,
                                                        POINT point) const {
  const ThumbnailHit hit = layout.HitTest(point, true);
  if (IsEmpty() || hit.group < 0 || (hit.part == ThumbnailPart::kGrid && hit.page < 0)) return {};
  const ThumbnailDropTarget target = {{hit.group, hit.page}, hit.after};

  // The place in front of the item that follows the selection is the selection's own.
  const int reach = target.after ? 0 : 1;
  if (HasPages() && target.IsPage() && target.document == document_ && target.page >= First() &&
      target.page <= Last() + reach) {
    return {};
  }
  if (HasPages() && std::ssize(indexes_) != layout[document_].pages) return target;
  const int first = HasPages() ? document_ : First();
  const int last = (HasPages() ? document_ : Last()) + (target.IsPage() ? 0 : reach);
  return target.document >= first && target.document <= last ? ThumbnailDropTarget{} : target;
}
